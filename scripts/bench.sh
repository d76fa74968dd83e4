#!/usr/bin/env bash
# Builds the benchmarks into build-bench/ (or $DZ_BUILD_DIR), and with them only what they run (the
# program, the simulated broker library, the test service's helpers), not the tests; then runs every
# one of them, one after another, each with the arguments given here (e.g.
# --benchmark_repetitions=5). The build is the program's, RelWithDebInfo (-O2 -g), on which the
# limits were set: in Release (-O3) the compiler vectorises several of the hand-written baselines,
# which then take a third to a half of their time, and the ratios against them move by as much. Each run's output goes to the
# terminal and to $DZ_BENCH_LOGS (bench-logs/ in the build folder), one file per benchmark.
# At the end: every benchmark that did not run to its end (killed by a signal: a crash, an abort),
# every one that ended with a failure status (each exits with 1 when a run failed or a verdict is
# over its limit or not judged), every run that failed ("ERROR OCCURRED"), every verdict line over
# its limit and every one not judged. Exit status 1 when any benchmark did not run to its end, 2
# when all ran but one failed, a run failed or a verdict is over its limit or not judged, 0 otherwise. DZ_BENCH_FILTER (a regular expression) runs only
# the benchmarks whose names match; DZ_BENCH_NO_BUILD=1 runs what is built.
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${DZ_BUILD_DIR:-build-bench}
LOGS=${DZ_BENCH_LOGS:-$BUILD_DIR/bench-logs}
if [ "${DZ_BENCH_NO_BUILD:-0}" != 1 ]; then
    DZ_BUILD_DIR=$BUILD_DIR DZ_BUILD_TYPE=RelWithDebInfo DZ_TARGET=benchmarks bash scripts/build.sh || exit 1
fi
mkdir -p "$LOGS"
aborted=()
failed=()
over=()
errors=()
unjudged=()
ran=0
for bench in "$BUILD_DIR"/bench/bin/bench_*; do
    [ -x "$bench" ] || continue
    name=$(basename "$bench")
    if [ -n "${DZ_BENCH_FILTER:-}" ] && ! [[ $name =~ $DZ_BENCH_FILTER ]]; then
        continue
    fi
    ran=$((ran + 1))
    log="$LOGS/$name.txt"
    echo "=== $name $* (load: $(cut -d' ' -f1-3 /proc/loadavg))"
    "$bench" "$@" 2>&1 | tee "$log"
    status=${PIPESTATUS[0]}
    if [ "$status" -ge 128 ]; then
        aborted+=("$name (exit $status, signal $((status - 128)))")
    elif [ "$status" -ne 0 ]; then
        failed+=("$name (exit $status)")
    fi
    while IFS= read -r line; do
        over+=("$name:$line")
    done < <(grep -E '\bOVER\b' "$log")
    while IFS= read -r line; do
        errors+=("$name:$line")
    done < <(grep -F 'ERROR OCCURRED' "$log")
    while IFS= read -r line; do
        unjudged+=("$name:$line")
    done < <(grep -E ' not judged$' "$log")
done
echo
echo "=== $ran benchmarks run"
if [ "$ran" -eq 0 ]; then
    echo "no benchmark found in $BUILD_DIR/bench/bin"
    exit 1
fi
for line in "${over[@]+"${over[@]}"}"; do
    echo "over its limit: $line"
done
for line in "${unjudged[@]+"${unjudged[@]}"}"; do
    echo "not judged: $line"
done
for line in "${errors[@]+"${errors[@]}"}"; do
    echo "a run failed: $line"
done
for name in "${failed[@]+"${failed[@]}"}"; do
    echo "ended with a failure: $name"
done
for name in "${aborted[@]+"${aborted[@]}"}"; do
    echo "did not run to its end: $name"
done
if [ "${#aborted[@]}" -gt 0 ]; then
    exit 1
fi
if [ "${#over[@]}" -gt 0 ] || [ "${#failed[@]}" -gt 0 ] || [ "${#errors[@]}" -gt 0 ] || [ "${#unjudged[@]}" -gt 0 ]; then
    exit 2
fi
echo "every benchmark ran to its end within its limits"
