#!/usr/bin/env bash
# Configures and builds the program, its tests and benchmarks into build/ (or $DZ_BUILD_DIR).
# Arguments go to the CMake configure step; DZ_TARGET builds one target only, DZ_JOBS sets the number of
# parallel jobs and DZ_BUILD_TYPE the build type (RelWithDebInfo; Check is the test command's).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${DZ_BUILD_DIR:-build}
JOBS=${DZ_JOBS:-$(nproc)}
# The compiler's heap on huge pages (where the system hands them out on request): Clang walks a
# large tree of declarations, and with the heap on 4 KiB pages much of its time went into address
# translation misses, a third and more of a test build's compile time on a virtual machine. The
# setting reaches the build's own processes only, not the tests ctest runs afterwards.
export GLIBC_TUNABLES=${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${DZ_BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" ${DZ_TARGET:+--target "$DZ_TARGET"}
