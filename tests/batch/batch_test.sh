#!/usr/bin/env bash
# dtm-batch end to end: the example survey, an empty suite folder and the
# command line.   usage: batch_test.sh DTM_BATCH EXAMPLE_DIR
set -u
batch=$1
example=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { # description, condition...
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# The example survey loads and the run status says so.
mkdir "$work/example"
cp -r "$example"/. "$work/example/"
out=$("$batch" --folder "$work/example" --quiet 2>"$work/err")
rc=$?
check "example exits 0" test $rc -eq 0
check "example reports its points" grep -q '^Num. Pontos: 4000$' <<<"$out"
check "example reports its scale" grep -q '^Escala 1/1000$' <<<"$out"
check "example can be calculated" grep -q '^Calcular: habilitado$' <<<"$out"
check "example leaves 1 in dtm.esp" test "$(cat "$work/example/dtm.esp")" = 1

# Triangulating the example: the surface of a few thousand points.
out=$("$batch" --folder "$work/example" --quiet --triangulate 2>"$work/err")
check "triangulating the example exits 0" test $? -eq 0
triangles=$(sed -n 's/^Triângulos: //p' <<<"$out")
check "the example has a surface of triangles" test "${triangles:-0}" -gt 7000

# No dtm.dat: a message that names it, exit 1, and no success for the CAD side.
mkdir "$work/empty"
"$batch" --folder "$work/empty" --quiet >"$work/out" 2>"$work/err"
rc=$?
check "missing dtm.dat exits 1" test $rc -eq 1
check "missing dtm.dat is named" grep -q 'dtm.dat: não foi possível abrir o arquivo' "$work/err"
check "missing dtm.dat leaves 0 in dtm.esp" test "$(cat "$work/empty/dtm.esp")" = 0

# LUNDERO_DIR chooses the folder when --folder is absent.
LUNDERO_DIR="$work/example" "$batch" --quiet >"$work/out" 2>&1
check "LUNDERO_DIR is the default folder" grep -q "^Pasta: $work/example$" "$work/out"

"$batch" --help >"$work/out" 2>&1
check "--help exits 0" test $? -eq 0
"$batch" --bogus >"$work/out" 2>&1
check "an unknown option exits 2" test $? -eq 2

echo "$failures failed"
test $failures -eq 0
