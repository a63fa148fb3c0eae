#!/usr/bin/env bash
# Times dtm-batch on generated surveys of 10 thousand to 1 million points, and
# on 100 thousand points with 2 000 break-line segments and a 500-vertex limit.
#   usage: bench/time_batch.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%-10s %-10s %s\n' points seconds "peak KiB"
run() { # name, points, more dtm-make-survey options
    local name=$1 n=$2
    shift 2
    "$build/dtm-make-survey" --points "$n" --seed 1 "$@" --out "$work/$name"
    /usr/bin/time -f '%e %M' -o "$work/time" "$build/dtm-batch" --quiet --folder "$work/$name" >"$work/out"
    grep -q "^Num. Pontos: $n$" "$work/out" || { echo "wrong point count for $name"; cat "$work/out"; exit 1; }
    read -r secs kib <"$work/time"
    printf '%-10s %-10s %s\n' "$name" "$secs" "$kib"
}
for n in 10000 100000 1000000; do
    run "$n" "$n"
done
run 100000+constraints 100000 --breaklines 2000 --limit-vertices 500
