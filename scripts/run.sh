#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it (under Xvfb when there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
DZ_TARGET=dazorez bash scripts/build.sh
BUILD_DIR=${DZ_BUILD_DIR:-build}
PROGRAM="$BUILD_DIR/bin/dazorez"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$PROGRAM" "$@"
fi
exec "$PROGRAM" "$@"
