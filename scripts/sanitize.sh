#!/usr/bin/env bash
# Builds test targets with a sanitizer in a build folder of its own and runs them; exits 1 on any finding.
#   scripts/sanitize.sh address,undefined          every test executable
#   scripts/sanitize.sh thread test_vuz test_controller
# Extra gtest arguments can be passed in DZ_GTEST_ARGS (for example --gtest_filter=Engine*), the number
# of build jobs in DZ_JOBS, the build folder in DZ_SANITIZE_BUILD_DIR and the build type in
# DZ_BUILD_TYPE (RelWithDebInfo; Check builds in a third of the time, reports then lack line numbers).
# Findings inside the system's libraries (Qt, QtWebKit, GLib) are silenced by the suppression files
# next to this script; they name only those libraries, so a finding in our own code still fails.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ]; then
  echo "usage: $0 address|undefined|address,undefined|thread [test_target...]" >&2
  exit 2
fi
SANITIZER=$1
shift
BUILD_DIR=${DZ_SANITIZE_BUILD_DIR:-build-${SANITIZER//,/-}}
JOBS=${DZ_JOBS:-$(nproc)}

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${DZ_BUILD_TYPE:-RelWithDebInfo}" -DDZ_SANITIZE="$SANITIZER" \
  -DDZ_BUILD_BENCHMARKS=OFF >/dev/null
if [ $# -eq 0 ]; then
  mapfile -t targets < <(ninja -C "$BUILD_DIR" -t targets all | sed -n 's/^\(test_[a-z]*\): phony$/\1/p' | sort -u)
  set -- "${targets[@]}"
fi
cmake --build "$BUILD_DIR" -j "$JOBS" --target "$@"

SUPPRESSIONS=$PWD/scripts
export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS=${TSAN_OPTIONS:-"halt_on_error=1 second_deadlock_stack=1 suppressions=$SUPPRESSIONS/tsan-suppressions.txt"}
export ASAN_OPTIONS=${ASAN_OPTIONS:-"detect_leaks=1 abort_on_error=1"}
export LSAN_OPTIONS=${LSAN_OPTIONS:-"suppressions=$SUPPRESSIONS/lsan-suppressions.txt print_suppressions=0"}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-"print_stacktrace=1 halt_on_error=1"}

status=0
for target in "$@"; do
  echo "== $target under $SANITIZER sanitizer"
  # shellcheck disable=SC2086
  if ! "$BUILD_DIR/tests/bin/$target" ${DZ_GTEST_ARGS:-}; then
    echo "== $target FAILED under $SANITIZER sanitizer" >&2
    status=1
  fi
done
exit $status
