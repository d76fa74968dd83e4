#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# The suite is built as build type Check (light optimisation, no debug info: a fraction of the build
# time) in build-check/, a folder of its own, so that it leaves the program's build in build/ alone.
# DZ_BUILD_DIR and DZ_BUILD_TYPE choose another folder or build type.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export DZ_BUILD_DIR=${DZ_BUILD_DIR:-build-check}
export DZ_BUILD_TYPE=${DZ_BUILD_TYPE:-Check}
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
cd "$DZ_BUILD_DIR"
ctest -j "$(nproc)" --output-on-failure --timeout 600 "$@"
