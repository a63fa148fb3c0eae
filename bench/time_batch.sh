#!/usr/bin/env bash
# Whole dtm-batch runs on generated surveys of three shapes (a 1200 m x 900 m
# area, a road corridor 60 m x 20 km running north-south, a 1 m grid) at 10
# thousand, 100 thousand and 1 million points, and with break lines (1 % of
# the points chained into lines), a 9-vertex limit and a building at 40
# thousand (area and strip) and 1 million points. Each run prints its stage
# times (dtm-batch --tempos); beside it, when CGAL is installed (Debian
# libcgal-dev), CGAL's constrained Delaunay triangulation of the same points
# and constraint lines as a whole process, and the ratio.
# (--linhas-obrigatorias keeps break lines above 50 000 points.)
#   usage: bench/time_batch.sh [SIZES...]   (default: 10000 100000 1000000)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null
build=build/bench
reference=$build/bench/dtm-cgal-reference
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000 1000000)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

stage() { # name: seconds of that stage in the last run's --tempos lines, or -
    local s
    s=$(sed -n "s/^  $1  *\([0-9.]*\) s$/\1/p" "$work/out")
    echo "${s:--}"
}
printf '%-16s %8s %9s %8s %8s %8s %8s %9s %8s %6s\n' survey points seconds triang. "break l." tracing splines "peak MB" CGAL ratio
run() { # shape, points, more dtm-make-survey options
    local shape=$1 n=$2 name
    shift 2
    name=$shape${1:++lines}
    "$build/dtm-make-survey" --points "$n" --seed 1 --shape "$shape" "$@" --out "$work/$name-$n" >/dev/null
    /usr/bin/time -f '%e' -o "$work/time" "$build/dtm-batch" --quiet --tempos \
        --linhas-obrigatorias --folder "$work/$name-$n" >"$work/out"
    grep -q "^Num. Pontos: $n$" "$work/out" || { echo "wrong point count for $name"; cat "$work/out"; exit 1; }
    local secs peak cgal=- ratio=-
    secs=$(cat "$work/time")
    peak=$(sed -n 's/^Pico de memória: \([0-9]*\) MB$/\1/p' "$work/out")
    if [ -x "$reference" ]; then
        /usr/bin/time -f '%e' -o "$work/time" "$reference" "$work/$name-$n" >/dev/null
        cgal=$(cat "$work/time")
        ratio=$(awk -v a="$secs" -v b="$cgal" 'BEGIN { printf "%.1f", (b > 0 ? a / b : 0) }')
    fi
    printf '%-16s %8s %9s %8s %8s %8s %8s %9s %8s %6s\n' "$name" "$n" "$secs" \
        "$(stage 'Triangulação')" "$(stage 'Linhas de quebra na superfície')" \
        "$(stage 'Traçado das curvas')" "$(stage 'Splines sem cruzamentos')" "$peak" "$cgal" "$ratio"
    rm -rf "${work:?}/$name-$n"
}
for n in "${sizes[@]}"; do
    for shape in area strip grid; do
        run "$shape" "$n"
    done
done
# Break lines: 1 % of the points chained into lines, a limit of 9 long
# sides and a building; above 50 000 points dtm-batch is told to keep them.
run area 40000 --constraints --breaklines 400 --limit-vertices 9
run strip 40000 --constraints --breaklines 400 --limit-vertices 9
if [[ " ${sizes[*]} " == *" 1000000 "* ]]; then
    run area 1000000 --constraints --breaklines 10000 --limit-vertices 9
fi

# The triangulation alone beside CGAL's Delaunay_triangulation_2 of the same
# points, and the sweep the program used before (the tests' reference).
echo
"$build/bench/dtm_bench_triangulate" --benchmark_filter='/1000000/' 2>/dev/null |
    sed -n 's/^\(BM_[A-Za-z]*\/[0-9]*\/[0-9]\)\/iterations:1 *\([0-9.]* ms\).*/\1 \2/p'
echo "(shape 0: field, 1: strip 60 m x 20 km, 2: 1 m grid)"
