#!/usr/bin/env bash
# The Windows dtm-batch.exe under Wine against the native dtm-batch: the same
# example survey, in several settings, gives the same files byte for byte.
# usage: windows_batch_test.sh DTM_BATCH_EXE NATIVE_DTM_BATCH EXAMPLE_DIR
set -u
exe=$1
native=$2
example=$3
export WINEDEBUG=-all
# Wine hands the programs their arguments in code page 1252 (its default for
# this locale) and converts file names from UTF-8; under the C locale it would
# lose every accented letter before the program sees it.
export LC_ALL=C.UTF-8
. "$(dirname "$0")/checks.sh"
# settings: the lines of dtm.cfg, or "none" for the example's own
run() { # name, dtm.cfg lines or none, more dtm-batch options...
    local name=$1 cfg=$2
    shift 2
    for side in windows native; do
        mkdir -p "$work/$name-$side"
        cp -r "$example"/. "$work/$name-$side/"
        [ "$cfg" = none ] || printf '%s\r\n' $cfg >"$work/$name-$side/dtm.cfg"
    done
    wine "$exe" --quiet --folder "$(winepath -w "$work/$name-windows")" "$@" >"$work/$name.windows.out" 2>&1
    local rc=$?
    "$native" --quiet --folder "$work/$name-native" "$@" >"$work/$name.native.out" 2>&1
    check "$name: the Windows run succeeds" [ $rc -eq 0 ]
    for f in dtm.dxf dtm.cfg dtm.esp dtm.cur; do
        check "$name: $f as the native run writes it" cmp "$work/$name-windows/$f" "$work/$name-native/$f"
    done
}
run default none
# Again in the same folder: every file is replaced, which on Windows needs the
# rename that replaces an existing file.
cp "$work/default-windows/dtm.dxf" "$work/first.dxf"
wine "$exe" --quiet --folder "$(winepath -w "$work/default-windows")" >/dev/null 2>&1
check "default again: the Windows run succeeds over its own files" [ $? -eq 0 ]
check "default again: the same drawing" cmp "$work/default-windows/dtm.dxf" "$work/first.dxf"
check "default again: no temporary file left" [ ! -e "$work/default-windows/dtm.dxf.tmp" ]
run polylines-faces-3d "TRIANG 2 5 Mestra 3 1 Aux 4 500000 5 2mm 1 1 1 1 1 0 3"
run fit-splines "TRIANG 2 5 Mestra 3 1 Aux 4 50 10 3_5mm 1 0 0 1 0 2 4"
# The terrain model export writes its file where it is told.
mkdir -p "$work/export-windows" "$work/export-native"
cp -r "$example"/. "$work/export-windows/"
cp -r "$example"/. "$work/export-native/"
wine "$exe" --quiet --folder "$(winepath -w "$work/export-windows")" \
    --export "$(winepath -w "$work/export-windows/model.mdt")" >/dev/null 2>&1
"$native" --quiet --folder "$work/export-native" --export "$work/export-native/model.mdt" >/dev/null 2>&1
check "export: the .mdt file as the native run writes it" cmp "$work/export-windows/model.mdt" "$work/export-native/model.mdt"
# A folder whose name is code page 1252 text, with blanks: found, written to,
# and named in messages as UTF-8, like every other text of the program.
named="$work/Levantamento São João"
mkdir -p "$named"
cp -r "$example"/. "$named/"
wine "$exe" --quiet --folder "$(winepath -w "$named")" >"$work/named.out" 2>&1
check "a folder named in code page 1252: the run succeeds" [ $? -eq 0 ]
check "a folder named in code page 1252: the same drawing" cmp "$named/dtm.dxf" "$work/default-native/dtm.dxf"
check "a folder named in code page 1252: named in UTF-8" grep -q "Pasta: .*Levantamento São João" "$work/named.out"
sed -i '4s/.*/660467.796 7196015.1x9 829.967\r/' "$named/dtm.dat"
wine "$exe" --quiet --folder "$(winepath -w "$named")" >"$work/named-bad.out" 2>&1
check "a bad point in that folder: the run fails" [ $? -ne 0 ]
check "a bad point in that folder: the message names the file, line and text" \
    grep -q 'Levantamento São João\\dtm.dat, linha 4: "7196015.1x9"' "$work/named-bad.out"
check "a bad point in that folder: the drawing is kept" cmp "$named/dtm.dxf" "$work/default-native/dtm.dxf"
echo "$failures failure(s)"
[ "$failures" -eq 0 ]
