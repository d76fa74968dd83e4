#!/usr/bin/env bash
# Installs what is missing, builds the program and its tests and runs every test. The benchmarks
# are left to the program's build (scripts/build.sh): they are no part of the suite.
# The suite is built as build type Check (light optimisation, no debug info: a fraction of the build
# time) in build-check/, a folder of its own, so that it leaves the program's build in build/ alone.
# DZ_BUILD_DIR and DZ_BUILD_TYPE choose another folder or build type.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Clang, when installed, compiles the suite: with the precompiled headers it builds the tests in about
# a third of GCC's time (see CMakeLists.txt). It applies to a new build folder; CXX chooses another.
if [ -z "${CXX:-}" ] && command -v clang++ >/dev/null; then
  export CXX=clang++
fi
export DZ_BUILD_DIR=${DZ_BUILD_DIR:-build-check}
export DZ_BUILD_TYPE=${DZ_BUILD_TYPE:-Check}
bash scripts/build.sh -DDZ_BUILD_BENCHMARKS=OFF
export QT_QPA_PLATFORM=offscreen
cd "$DZ_BUILD_DIR"
ctest -j "$(nproc)" --output-on-failure --timeout 600 "$@"
