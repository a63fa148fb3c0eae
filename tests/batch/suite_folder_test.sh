#!/usr/bin/env bash
# One run per suite folder, and files that neither a second run, a killed run,
# a planted link nor a power cut can spoil.
# usage: suite_folder_test.sh DTM_BATCH MAKE_SURVEY EXAMPLE_DIR
set -u
batch=$1
make_survey=$2
example=$3
. "$(dirname "$0")/checks.sh"
# Every name in the folder with its size and checksum.
contents() { (cd "$1" && find . -printf '%p %y %s %T@\n' | sort && find . -type f -exec md5sum {} + | sort); }
# Waits (up to 20 s) until the file is there.
await() { for _ in $(seq 1 2000); do [ -e "$1" ] && return 0; sleep 0.01; done; return 1; }
# A drawing written whole: the header's start, the trailer's end, no NUL byte.
whole() {
    [ "$(head -c 17 "$1" | tr -d '\r')" = $'  0\nSECTION\n  2' ] &&
        [ "$(tail -c 10 "$1" | tr -d '\r')" = $'  0\nEOF' ] &&
        [ "$(tr -cd '\000' <"$1" | wc -c)" -eq 0 ]
}

"$make_survey" --points 1000000 --seed 7 --out "$work/big" >/dev/null

# A second run while the first one draws: it says so, exits 1 and touches
# nothing. The first is held still meanwhile, so any change is the second's.
dir="$work/big"
echo previous >"$dir/dtm.dxf"
"$batch" --folder "$dir" --quiet >"$work/first.out" 2>&1 &
first=$!
await "$dir/dtm.dxf.tmp"
kill -STOP "$first"
before=$(contents "$dir")
"$batch" --folder "$dir" --quiet >"$work/second.out" 2>"$work/second.err"
rc=$?
after=$(contents "$dir")
kill -CONT "$first"
check "a second run: exits 1" test $rc -eq 1
check "a second run: says another runs there" grep -qxF "dtm-batch: Já há um cálculo de curvas de nível em andamento na pasta $dir: espere que ele termine e calcule de novo." "$work/second.err"
check "a second run: touches nothing" test "$before" = "$after"
wait "$first"
check "the first run: exits 0" test $? -eq 0
check "the first run: 1 in dtm.esp" test "$(cat "$dir/dtm.esp")" = 1
check "the first run: a whole drawing" whole "$dir/dtm.dxf"

# A run killed on its way leaves no lock behind, and the next start removes
# its temporaries, even a run (an export) that never writes them itself.
echo previous >"$dir/dtm.dxf"
"$batch" --folder "$dir" --quiet >/dev/null 2>&1 &
killed=$!
await "$dir/dtm.dxf.tmp"
kill -KILL "$killed"
{ wait "$killed"; } 2>/dev/null
check "a killed run leaves its temporary" test -e "$dir/dtm.dxf.tmp"
printf half >"$dir/dtm2.dat"
printf 1 >"$dir/dtm.esp.tmp"
"$batch" --folder "$dir" --quiet --export "$dir/model.mdt" >"$work/out" 2>&1
check "after a killed run: the next one runs" test $? -eq 0
check "after a killed run: its temporaries are gone" test ! -e "$dir/dtm.dxf.tmp" -a ! -e "$dir/dtm2.dat" -a ! -e "$dir/dtm.esp.tmp"
check "after a killed run: the drawing as it was" test "$(cat "$dir/dtm.dxf")" = previous

# A link planted at a temporary's name: its target is never written.
for name in dtm.dxf.tmp dtm2.dat dtm.esp.tmp dtm.cfg.tmp dtm.cur.tmp model.mdt.tmp; do
    dir="$work/link-$name"
    mkdir "$dir"
    cp "$example"/dtm.dat "$dir/"
    echo "not yours" >"$work/outside-$name"
    ln -s "$work/outside-$name" "$dir/$name"
    export=()
    [ "$name" = model.mdt.tmp ] && export=(--export "$dir/model.mdt")
    "$batch" --folder "$dir" --quiet "${export[@]}" >"$work/out" 2>&1
    check "a link at $name: the run succeeds" test $? -eq 0
    check "a link at $name: its target untouched" test "$(cat "$work/outside-$name")" = "not yours"
    check "a link at $name: gone" test ! -L "$dir/$name"
done

# Every file is on the disk before it replaces the old one, and so is the
# rename: a power cut leaves the old file or the new one, never an empty one.
renames_synced() { # strace log, the names that must be replaced...
    /usr/bin/python3 - "$@" <<'PY'
import os, re, sys
opened, synced, pending, faults, renamed = {}, set(), {}, [], set()
for line in open(sys.argv[1]):
    line = re.sub(r'^(\[pid\s+)?\d+\]?\s+', '', line)
    if m := re.match(r'openat\(AT_FDCWD, "([^"]*)", .*\)\s+=\s+(\d+)$', line):
        path = os.path.normpath(m.group(1))
        opened[int(m.group(2))] = path
        synced.discard(path)
    elif m := re.match(r'fsync\((\d+)\)\s+=\s+0', line):
        path = opened.get(int(m.group(1)))
        synced.add(path)
        pending.pop(path, None)
    elif m := re.match(r'rename(?:at2?)?\((?:AT_FDCWD, )?"([^"]*)", (?:AT_FDCWD, )?"([^"]*)".*\)\s+=\s+0', line):
        source, target = os.path.normpath(m.group(1)), os.path.normpath(m.group(2))
        renamed.add(os.path.basename(target))
        if source not in synced:
            faults.append(f"{source} renamed over {target} unsynced")
        pending[os.path.dirname(target)] = target
faults += [f"the folder of {t} not synced after the rename" for t in pending.values()]
faults += [f"{name} not replaced" for name in sys.argv[2:] if name not in renamed]
print("\n".join(faults) or f"{len(renamed)} files replaced, each synced")
sys.exit(1 if faults else 0)
PY
}
if command -v strace >/dev/null; then
    dir="$work/synced"
    mkdir "$dir"
    cp "$example"/dtm.dat "$dir/"
    strace -f -qq -o "$work/trace" -e trace=openat,fsync,rename,renameat,renameat2 \
        "$batch" --folder "$dir" --quiet >/dev/null 2>&1
    check "the drawing's files are synced before and after their renames" renames_synced "$work/trace" dtm.dxf dtm.cfg dtm.esp
    strace -f -qq -o "$work/trace" -e trace=openat,fsync,rename,renameat,renameat2 \
        "$batch" --folder "$dir" --quiet --export "$dir/model.mdt" >/dev/null 2>&1
    check "the model's files are synced before and after their renames" renames_synced "$work/trace" model.mdt dtm.cur dtm.esp
else
    check "strace is installed (test.sh installs it)" false
fi

# --export onto a folder: the reason told is the true one.
dir="$work/export-folder"
mkdir -p "$dir/model.mdt"
cp "$example"/dtm.dat "$dir/"
"$batch" --folder "$dir" --quiet --export "$dir/model.mdt" >"$work/out" 2>&1
check "export onto a folder: exits 1" test $? -eq 1
check "export onto a folder: says it is a folder" grep -qF "$dir/model.mdt: não foi possível gravar o arquivo (é uma pasta)." "$work/out"
check "export onto a folder: never Success" test -z "$(grep -i success "$work/out")"

echo "$failures failed"
test $failures -eq 0
