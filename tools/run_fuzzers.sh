#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz") and runs each for a bounded
# time over a copy of its seeds in tests/fuzz/corpus/<target>, two at a time.
# Exits non-zero when a target finds a fault (a crash, a sanitizer report, an
# input that runs out of time or memory, an exception that is not the
# program's own error), naming the target and the input that shows it.
#
#   tools/run_fuzzers.sh [SECONDS_PER_TARGET [TARGET...]]
#
# The default, 40 s a target, keeps the eight targets near three minutes on
# two cores, the build aside. What a run finds stays in build/fuzz/findings/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
. tools/ensure_packages.sh
ensure_packages cmake ninja-build clang libclang-rt-14-dev

seconds=${1:-40}
shift || true
# Seconds an input may take before it counts as a hang: 10, and 30 for a
# whole run, which spends most of its time keeping spline curves apart, work
# that the fuzz build's instrumentation slows some thirty times over.
declare -A timeout=([pipeline]=30)
# Each target with the longest input worth trying on it, in bytes.
declare -A max_len=(
    [exchange_points]=4096
    [settings]=1024
    [layer_lists]=1024
    [polylines]=2048
    [prepared_triangulation]=4096
    [point_files]=4096
    [language]=1024
    [pipeline]=2048
)
if [ $# -gt 0 ]; then
    targets=("$@")
else
    targets=(pipeline prepared_triangulation exchange_points point_files polylines layer_lists
        settings language)
fi
for target in "${targets[@]}"; do
    [ -n "${max_len[$target]:-}" ] || { echo "run_fuzzers: no target $target" >&2; exit 2; }
done

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

bin=$root/build/fuzz/tests/fuzz
work=$root/build/fuzz/run
findings=$root/build/fuzz/findings
rm -rf "$work"
mkdir -p "$work" "$findings"

# One target: a fresh copy of its seeds, so what it adds never reaches the
# repository; its log and exit status go to the work folder.
run_target() {
    local target=$1 dir=$work/$1
    mkdir -p "$dir/corpus" "$findings/$target"
    cp tests/fuzz/corpus/"$target"/* "$dir/corpus/"
    set +e
    # The targets' scratch folders go with the run, also when one ends in a crash.
    TMPDIR=$dir ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$bin/fuzz_$target" "$dir/corpus" -max_total_time="$seconds" -timeout="${timeout[$target]:-10}" \
        -rss_limit_mb=2048 -max_len="${max_len[$target]}" -print_final_stats=1 \
        -artifact_prefix="$findings/$target/" >"$dir/log" 2>&1
    echo $? >"$dir/status"
}

slots=2
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$slots" ]; do
        wait -n || true
    done
    echo "fuzz_$target: ${seconds} s"
    run_target "$target" &
done
wait

failed=0
for target in "${targets[@]}"; do
    dir=$work/$target
    status=$(cat "$dir/status")
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log")
    if [ "$status" -eq 0 ]; then
        echo "fuzz_$target: no fault in ${runs:-?} inputs"
        continue
    fi
    failed=1
    echo "fuzz_$target: FAULT (exit status $status); the end of its log, $dir/log:"
    tail -n 40 "$dir/log" | sed 's/^/    /'
    reproducer=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$dir/log" | tail -n 1)
    if [ -n "$reproducer" ]; then
        echo "fuzz_$target: reproducer $reproducer"
        echo "    run it again: $bin/fuzz_$target $reproducer"
    fi
done
exit "$failed"
