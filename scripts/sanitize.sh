#!/usr/bin/env bash
# Builds the given test targets with a sanitizer in a build folder of its own and runs them.
#   scripts/sanitize.sh thread test_vuz test_controller
#   scripts/sanitize.sh address test_vuz
# Extra gtest arguments can be passed in DZ_GTEST_ARGS (for example --gtest_filter=Engine*).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
  echo "usage: $0 thread|address|undefined test_target..." >&2
  exit 2
fi
SANITIZER=$1
shift
BUILD_DIR=${DZ_SANITIZE_BUILD_DIR:-build-$SANITIZER}
JOBS=${DZ_JOBS:-$(nproc)}

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDZ_SANITIZE="$SANITIZER" \
  -DDZ_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target "$@"

export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS=${TSAN_OPTIONS:-"halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan-suppressions.txt"}
export ASAN_OPTIONS=${ASAN_OPTIONS:-"detect_leaks=1 abort_on_error=1"}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-"print_stacktrace=1 halt_on_error=1"}

status=0
for target in "$@"; do
  echo "== $target under $SANITIZER sanitizer"
  # shellcheck disable=SC2086
  if ! "$BUILD_DIR/tests/bin/$target" ${DZ_GTEST_ARGS:-}; then
    status=1
  fi
done
exit $status
