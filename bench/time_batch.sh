#!/usr/bin/env bash
# Times dtm-batch on generated surveys of 10 thousand to 1 million points.
#   usage: bench/time_batch.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%-10s %-10s %s\n' points seconds "peak KiB"
for n in 10000 100000 1000000; do
    "$build/dtm-make-survey" --points "$n" --seed 1 --out "$work/$n"
    /usr/bin/time -f '%e %M' -o "$work/time" "$build/dtm-batch" --quiet --folder "$work/$n" >"$work/out"
    grep -q "^Num. Pontos: $n$" "$work/out" || { echo "wrong point count for $n"; cat "$work/out"; exit 1; }
    read -r secs kib <"$work/time"
    printf '%-10s %-10s %s\n' "$n" "$secs" "$kib"
done
