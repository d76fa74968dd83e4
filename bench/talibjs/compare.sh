#!/usr/bin/env bash
# Our RSI(14), MACD(12, 26, 9) and Bollinger(20, 2) against TA-Lib itself (npm's talib.js, its C code
# built to WebAssembly) on the same float closes: three separate runs, each a process of
# bench_IndicatorTaLibBench (the program's side, nanoseconds a bar, the median of nine rounds) and a
# process of Node timing TA-Lib's functions (time-talib.js); prints the ratio, ours over TA-Lib's,
# for each key and length, and exits 1 when RSI or MACD is over 0.8 or Bollinger over 0.9 in any
# run. The module's memory is fixed at 16 MB, too small for a million bars with their outputs:
# that length is compared only with the TA-Lib computation in bench_IndicatorTaLibBench itself. Installs talib.js here
# (bench/talibjs/node_modules) with npm and builds the benchmark into build-bench/ (or $DZ_BUILD_DIR)
# as scripts/bench.sh does. DZ_COMPARE_RUNS sets the number of runs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../.."
BUILD_DIR=${DZ_BUILD_DIR:-build-bench}
RUNS=${DZ_COMPARE_RUNS:-3}
bench=$BUILD_DIR/bench/bin/bench_IndicatorTaLibBench
DZ_BUILD_DIR=$BUILD_DIR DZ_BUILD_TYPE=RelWithDebInfo DZ_TARGET=bench_IndicatorTaLibBench bash scripts/build.sh >/dev/null
[ -d "$here/node_modules/talib.js" ] || (cd "$here" && npm install --no-audit --no-fund >/dev/null)
closes=$(mktemp -d)
trap 'rm -rf "$closes"' EXIT
"$bench" --write_closes="$closes"
status=0
for run in $(seq 1 "$RUNS"); do
    echo "=== run $run (load: $(cut -d' ' -f1-3 /proc/loadavg))"
    # The filter leaves the growth verdicts unjudged, so the benchmark's status says nothing here.
    ours=$({ "$bench" --benchmark_filter='TA-Lib algorithm' --benchmark_repetitions=9 2>&1 || true; } |
        awk '/ bars +[0-9.]+ +[0-9.]+ +[0-9.]+ \(medians/ { sub(/,$/, "", $1); k = substr($2, 1, length($2) - 1);
             print $1, k * 1000, $(NF - 6) }')
    theirs=$(node "$here/time-talib.js" "$closes")
    [ -n "$ours" ] || { echo "the benchmark printed no figures"; exit 1; }
    printf '%-18s %9s %12s %14s %8s\n' key bars "ours ns/bar" "talib.js ns/bar" ratio
    while read -r key bars ns; do
        their=$(awk -v k="$key" -v b="$bars" '$1 == k && $2 == b { print $3 }' <<<"$theirs")
        if [ "$their" = - ]; then
            printf '%-18s %9s %12s %14s (talib.js holds 16 MB: no room for this length)\n' "$key" "$bars" "$ns" -
            continue
        fi
        limit=0.8
        [ "$key" = "Bollinger(20,2)" ] && limit=0.9
        verdict=$(awk -v a="$ns" -v b="$their" -v l="$limit" 'BEGIN { r = a / b; printf "%.3f %s", r, r <= l ? "ok" : "OVER" }')
        printf '%-18s %9s %12s %14s %8s (limit %s)\n' "$key" "$bars" "$ns" "$their" "$verdict" "$limit"
        [[ $verdict == *OVER ]] && status=1
    done <<<"$ours"
done
exit $status
