#!/usr/bin/env bash
# Builds test targets with a sanitizer in a build folder of its own and runs them; exits 1 on any finding.
#   scripts/sanitize.sh address,undefined          every test executable
#   scripts/sanitize.sh thread test_vuz test_controller
# Each executable runs as DZ_SANITIZE_SHARDS (3) GoogleTest shards at once, so that test_view ends in
# reasonable time; a run fails when its process fails or when its output holds a sanitizer's report
# (a report in a child process, which the test that started it may not see, counts as well).
# Extra gtest arguments can be passed in DZ_GTEST_ARGS (for example --gtest_filter=Engine*), the number
# of build jobs in DZ_JOBS, the build folder in DZ_SANITIZE_BUILD_DIR and the build type in
# DZ_BUILD_TYPE (RelWithDebInfo; Check builds in a third of the time, reports then lack line numbers).
# The output of each run is kept in <build folder>/sanitize-logs/. DZ_SANITIZE_NO_BUILD=1 runs what is
# built (while another target still builds in the folder).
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
SHARDS=${DZ_SANITIZE_SHARDS:-3}

if [ -z "${DZ_SANITIZE_NO_BUILD:-}" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${DZ_BUILD_TYPE:-RelWithDebInfo}" -DDZ_SANITIZE="$SANITIZER" \
    -DDZ_BUILD_BENCHMARKS=OFF >/dev/null
fi
if [ $# -eq 0 ]; then
  mapfile -t targets < <(ninja -C "$BUILD_DIR" -t targets all | sed -n 's/^\(test_[a-z]*\): phony$/\1/p' | sort -u)
  set -- "${targets[@]}"
fi
if [ -z "${DZ_SANITIZE_NO_BUILD:-}" ]; then
  cmake --build "$BUILD_DIR" -j "$JOBS" --target "$@"
fi

SUPPRESSIONS=$PWD/scripts
export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS=${TSAN_OPTIONS:-"halt_on_error=1 second_deadlock_stack=1 suppressions=$SUPPRESSIONS/tsan-suppressions.txt"}
export ASAN_OPTIONS=${ASAN_OPTIONS:-"detect_leaks=1 abort_on_error=1"}
export LSAN_OPTIONS=${LSAN_OPTIONS:-"suppressions=$SUPPRESSIONS/lsan-suppressions.txt print_suppressions=0"}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-"print_stacktrace=1 halt_on_error=1"}

LOGS=$BUILD_DIR/sanitize-logs
mkdir -p "$LOGS"
# The first line of every report the sanitizers print.
REPORT='^(==[0-9]+==ERROR: (Address|Leak|Memory)Sanitizer|WARNING: ThreadSanitizer|.*: runtime error: |SUMMARY: UndefinedBehaviorSanitizer)'

status=0
summary=()
for target in "$@"; do
  echo "== $target under $SANITIZER sanitizer ($SHARDS shards)"
  pids=()
  for ((shard = 0; shard < SHARDS; shard++)); do
    log=$LOGS/$target-$shard.log
    # shellcheck disable=SC2086
    GTEST_TOTAL_SHARDS=$SHARDS GTEST_SHARD_INDEX=$shard "$BUILD_DIR/tests/bin/$target" ${DZ_GTEST_ARGS:-} >"$log" 2>&1 &
    pids+=($!)
  done
  passed=0
  failed=0
  for ((shard = 0; shard < SHARDS; shard++)); do
    log=$LOGS/$target-$shard.log
    code=0
    wait "${pids[$shard]}" || code=$?
    cat "$log"
    reports=$(grep -cE "$REPORT" "$log" || true)
    count=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\.$/\1/p' "$log" | tail -n 1)
    passed=$((passed + ${count:-0}))
    if [ "$code" -ne 0 ] || [ "$reports" -ne 0 ]; then
      echo "== $target shard $shard FAILED under $SANITIZER sanitizer (exit $code, $reports reports; $log)" >&2
      failed=$((failed + 1))
    fi
  done
  if [ $failed -ne 0 ]; then
    status=1
    summary+=("$target: $passed tests passed, $failed of $SHARDS shards FAILED")
  else
    summary+=("$target: $passed tests passed")
  fi
done
echo "== $SANITIZER sanitizer:"
printf '   %s\n' "${summary[@]}"
exit $status
