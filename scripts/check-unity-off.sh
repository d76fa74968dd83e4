#!/usr/bin/env bash
# Compiles the core library file by file (the unity build off) in build-unity-off/ (or
# $DZ_BUILD_DIR), so that a file that compiles only because a batch neighbour included a header
# for it is found. The batches of the usual builds hide such a missing include until the batches
# shift. DZ_JOBS sets the number of parallel jobs; the compiler is Clang when installed, as in
# the test command, with the core's warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${DZ_BUILD_DIR:-build-unity-off}
JOBS=${DZ_JOBS:-$(nproc)}
if [ -z "${CXX:-}" ] && command -v clang++ >/dev/null; then
  export CXX=clang++
fi
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Check -DDZ_UNITY_BUILD=OFF -DDZ_BUILD_TESTS=OFF \
  -DDZ_BUILD_BENCHMARKS=OFF -DDZ_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target dzcore
