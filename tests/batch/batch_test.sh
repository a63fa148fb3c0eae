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

# The example survey: loaded, calculated, the drawing and the settings written.
mkdir "$work/example"
cp -r "$example"/. "$work/example/"
out=$("$batch" --folder "$work/example" --quiet 2>"$work/err")
rc=$?
check "example exits 0" test $rc -eq 0
check "example reports its points" grep -q '^Num. Pontos: 4000$' <<<"$out"
check "example reports its scale" grep -q '^Escala 1/1000$' <<<"$out"
check "example can be calculated" grep -q '^Calcular: habilitado$' <<<"$out"
check "example ends with a summary" grep -q "^Concluído: 4000 pontos, [0-9]* triângulos, [0-9]* níveis, [1-9][0-9]* curvas, $work/example/dtm.dxf, " <<<"$out"
check "example leaves eof in dtm.cur" test "$(tr -d '\r\n' <"$work/example/dtm.cur")" = eof
check "example leaves 1 in dtm.esp" test "$(cat "$work/example/dtm.esp")" = 1
check "example writes the drawing" test "$(tail -c 10 "$work/example/dtm.dxf" | tr -d '\r')" = $'  0\nEOF'
check "example saves 18 lines of settings" test "$(wc -l <"$work/example/dtm.cfg")" -eq 18
check "example leaves no temporary file" test ! -e "$work/example/dtm.dxf.tmp" -a ! -e "$work/example/dtm2.dat"

# The terrain-model export instead of the drawing.
mkdir "$work/export"
cp "$example/dtm.dat" "$work/export/"
"$batch" --folder "$work/export" --quiet --export "$work/export/modelo.mdt" >"$work/out" 2>&1
check "export exits 0" test $? -eq 0
check "export writes the model" test "$(head -c 18 "$work/export/modelo.mdt")" = "Modelo Digital V-2"
check "export writes no drawing" test ! -e "$work/export/dtm.dxf"

# A setting that is not a number: refused, nothing written, 0 for the CAD side.
mkdir "$work/refused"
cp "$example/dtm.dat" "$work/refused/"
printf 'Triangulacao\r\n252\r\n5\r\nCurvas_Mestras\r\n32\r\n1\r\nCurvas_Auxiliares\r\n42\r\nabc\r\n5\r\n' >"$work/refused/dtm.cfg"
echo "previous" >"$work/refused/dtm.dxf"
"$batch" --folder "$work/refused" --quiet >"$work/out" 2>"$work/err"
check "a bad setting exits 1" test $? -eq 1
check "a bad setting is named" grep -q '"Dist. Máxima:" = "abc" não é um número válido.' "$work/err"
check "a bad setting keeps the previous drawing" test "$(cat "$work/refused/dtm.dxf")" = previous
check "a bad setting leaves 0 in dtm.esp" test "$(cat "$work/refused/dtm.esp")" = 0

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
