#!/usr/bin/env bash
# dtm-batch end to end: the example survey, every start mode, an empty suite
# folder and the command line.
# usage: batch_test.sh DTM_BATCH EXAMPLE_DIR PREPARED_DIR IMPORT_DIR MAKE_SURVEY
set -u
batch=$1
example=$2
prepared=$3
import=$4
make_survey=$5
. "$(dirname "$0")/checks.sh"
# A drawing as real DXF readers take it: ezdxf (its audit too) and GDAL's ogrinfo.
readable() { # drawing
    /usr/bin/python3 - "$1" <<'PY' && ogrinfo -ro -al -so "$1" >/dev/null 2>&1
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
sys.exit(1 if auditor.has_errors or not len(doc.modelspace()) else 0)
PY
}

# The example survey: loaded, calculated, the drawing and the settings written.
mkdir "$work/example"
cp -r "$example"/. "$work/example/"
out=$("$batch" --folder "$work/example" --quiet --tempos 2>"$work/err")
rc=$?
check "example exits 0" test $rc -eq 0
check "example reports its points" grep -q '^Num. Pontos: 4000$' <<<"$out"
check "example reports its scale" grep -q '^Escala 1/1000$' <<<"$out"
check "example can be calculated" grep -q '^Calcular: habilitado$' <<<"$out"
check "example ends with a summary" grep -q "^Concluído: 4000 pontos, [0-9]* triângulos, [0-9]* níveis, [1-9][0-9]* curvas, $work/example/dtm.dxf, " <<<"$out"
check "example leaves eof in dtm.cur" test "$(tr -d '\r\n' <"$work/example/dtm.cur")" = eof
check "example leaves 1 in dtm.esp" test "$(cat "$work/example/dtm.esp")" = 1
check "example writes the drawing" test "$(tail -c 10 "$work/example/dtm.dxf" | tr -d '\r')" = $'  0\nEOF'
check "example's drawing opens in real DXF readers" readable "$work/example/dtm.dxf"
check "example saves 18 lines of settings" test "$(wc -l <"$work/example/dtm.cfg")" -eq 18
check "example leaves no temporary file" test ! -e "$work/example/dtm.dxf.tmp" -a ! -e "$work/example/dtm2.dat"
# --tempos: every stage the run went through, in order, with its seconds, and the peak memory.
stages=$(sed -n '/^Tempos:$/,/^  Total das etapas /p' <<<"$out" | sed -n 's/^  \(.*[^ ]\)  *[0-9]*\.[0-9]* s$/\1/p' | paste -sd '|')
check "example times its stages in order" test "$stages" = "Leitura dos pontos|Leitura das linhas|Triangulação|Linhas de quebra na superfície|Filtragem dos triângulos|Limite|Áreas de exclusão|Faces|Traçado das curvas|Splines sem cruzamentos|Gravação do desenho|Total das etapas"
check "example reports its peak memory" grep -q '^Pico de memória: [1-9][0-9]* MB$' <<<"$out"

# The terrain-model export instead of the drawing.
mkdir "$work/export"
cp "$example/dtm.dat" "$work/export/"
"$batch" --folder "$work/export" --quiet --tempos --export "$work/export/modelo.mdt" >"$work/out" 2>&1
check "export exits 0" test $? -eq 0
check "export times the model" grep -q '^  Modelo \.mdt  *[0-9]*\.[0-9]* s$' "$work/out"
check "export writes the model" test "$(head -c 18 "$work/export/modelo.mdt")" = "Modelo Digital V-2"
check "export writes no drawing" test ! -e "$work/export/dtm.dxf"
# Without an extension the file gets ".mdt", and the summary names that file.
"$batch" --folder "$work/export" --quiet --export "$work/export/modelo2" >"$work/out" 2>&1
check "export adds the extension" test -e "$work/export/modelo2.mdt"
check "export names the file it wrote" grep -q "modelo2\.mdt, " "$work/out"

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

# dtm.esp that cannot be written: the run fails, says why once, warns that an
# earlier run's status may stand there, and ends with its own status.
mkdir "$work/no-status"
cp -r "$example"/. "$work/no-status/"
mkdir -p "$work/no-status/dtm.esp/in-the-way"
"$batch" --folder "$work/no-status" --quiet >"$work/out" 2>"$work/err"
check "unwritable dtm.esp exits 4" test $? -eq 4
check "unwritable dtm.esp: the CAD side is warned" grep -q 'pode guardar a de um cálculo anterior: não importe o desenho no CAD' "$work/err"
check "unwritable dtm.esp is named once" test "$(grep -c 'dtm.esp: não foi possível gravar' "$work/err")" -eq 1
check "unwritable dtm.esp: no success printed" test -z "$(grep '^Concluído' "$work/out")"

# Bad surveys and settings: each says why (on stderr, naming the file and
# line where there is one), exits 1, leaves 0 in dtm.esp and the previous
# drawing as it was.
grid() { # the dtm.dat of a small 10 m grid around E 660000 N 7196000
    printf '15\r\n1000\r\n'
    for i in 0 1 2 3 4 5; do for j in 0 1 2 3 4 5; do
        printf '%s %s %s\r\n' $((660000 + 10 * i)) $((7196000 + 10 * j)) $((800 + i + j))
    done; done
}
line_of() { # n points on one line
    printf '15\r\n1000\r\n'
    for i in $(seq 1 "$1"); do printf '%s %s 800\r\n' $((660000 + 10 * i)) $((7196000 + 5 * i)); done
}
high() { printf '15\r\n1000\r\n660000 7196000 100000.5\r\n660010 7196000 2\r\n660003 7196008 3\r\n660009 7196009 4\r\n'; }
repeated() { printf '15\r\n1000\r\n'; for i in $(seq 1 10); do printf '660000 7196000 800\r\n'; done; }
scale() { printf '15\r\n%s\r\n660000 7196000 800\r\n660010 7196000 801\r\n660000 7196010 802\r\n' "$1"; }
two() { printf '15\r\n1000\r\n660000 7196000 800\r\n660010 7196000 801\r\n'; }
huge() { printf '15\r\n1000\r\n1 1 1e25\r\n11 1 1e25\r\n1 11 1e25\r\n'; }
duplicated() { grid; printf '660000 7196000 900\r\n'; }
cr_only() { printf '15\r1000\r660000 7196000 800\r'; }
cut_short() { grid; printf '660020 7196020'; }     # a write cut inside the last line
nul_tail() { grid; printf '660020 7196020 8\0\0\0\0\0\0\r\n\0\0\0'; } # a crash while writing
stray() { printf '15\r\n1000\r\n660000 7196000 8 0\r\n660010 7196000 801\r\n660000 7196010 802 660010 7196010\r\n'; }
no_scale() { printf '15\r\n\r\n660000 7196000 800\r\n660010 7196000 801\r\n660000 7196010 802\r\n'; }
far() { grid; printf '660020 1e308 800\r\n'; }
cfg() { # the settings with line 3 (the master interval) replaced
    printf 'Triangulacao\r\n252\r\n%s\r\nCurvas_Mestras\r\n32\r\n1\r\nCurvas_Auxiliares\r\n42\r\n500000\r\n5\r\n' "$1"
}
bad_case() { # name, expected text on stderr, maker of dtm.dat [, dtm.cfg text]
    local name=$1 expected=$2 maker=$3
    local dir="$work/bad-$name"
    mkdir "$dir"
    $maker >"$dir/dtm.dat"
    [ $# -ge 4 ] && printf '%s' "$4" >"$dir/dtm.cfg"
    echo "previous" >"$dir/dtm.dxf"
    "$batch" --folder "$dir" --quiet >"$dir/out" 2>"$dir/err"
    local rc=$?
    check "$name: exits 1" test $rc -eq 1
    check "$name: says why" grep -qF -- "$expected" "$dir/err"
    check "$name: leaves 0 in dtm.esp" test "$(cat "$dir/dtm.esp")" = 0
    check "$name: keeps the previous drawing" test "$(cat "$dir/dtm.dxf")" = previous
    check "$name: leaves no temporary file" test ! -e "$dir/dtm.dxf.tmp" -a ! -e "$dir/dtm2.dat"
}
bad_case "coordinates too high" "Triangulação não pode ser realizada com valores de coordenadas muito altos." high "$(cfg 5 | sed 's/^1\r$/20\r/')"
bad_case "50 points on a line" "Os pontos estão todos alinhados ou coincidem" "line_of 50"
bad_case "3 points on a line" "Os pontos estão todos alinhados ou coincidem" "line_of 3"
bad_case "one point ten times" "Os pontos estão todos alinhados ou coincidem" repeated
bad_case "every triangle filtered" "Nenhum triângulo restou na superfície" grid "$(cfg 5 | sed 's/^500000\r$/1\r/')"
bad_case "scale 0" "dtm.dat, linha 2: \"0\" não é uma escala de desenho válida" "scale 0"
bad_case "negative scale" "dtm.dat, linha 2: \"-2\" não é uma escala de desenho válida" "scale -2"
bad_case "huge scale" "dtm.dat, linha 2: \"1e300\" não é uma escala de desenho válida" "scale 1e300"
bad_case "two points" "tem 2 ponto(s); são necessários pelo menos 3" two
bad_case "elevations of 1e25" 'dtm.dat, linha 3: "1e25" passa do maior valor que uma coordenada ou cota pode ter' huge
bad_case "a northing of 1e308" 'passa do maior valor que uma coordenada ou cota pode ter (10^12 m).' far
bad_case "a file cut inside its last line" 'tem 2 números, que não formam pontos de três (E N Z).' cut_short
bad_case "a tail of NUL bytes" 'tem bytes nulos, como deixa uma gravação interrompida' nul_tail
bad_case "a stray number" 'dtm.dat, linha 3: "660000 7196000 8 0" tem 4 números' stray
bad_case "an empty scale line" 'dtm.dat, linha 2: "" não é uma escala de desenho válida' no_scale
bad_case "CR-only line ends" 'dtm.dat, linha 1: "15\r1000\r66" não é um número válido.' cr_only
bad_case "bad master interval in dtm.cfg" "dtm.cfg, linha 3: O intervalo das curvas mestras = \"abc\" não é um número válido." grid "$(cfg abc)"
bad_case "a layer name with a slash in dtm.cfg" 'dtm.cfg, linha 4: "Layer" (Curvas Mestras) = "CURVAS_1/1000" não pode ser nome de um layer' grid "$(cfg 5 | sed 's/^Curvas_Mestras\r$/CURVAS_1\/1000\r/')"
bad_case "zero master interval in dtm.cfg" "dtm.cfg, linha 3: O intervalo das curvas mestras = \"0\" precisa ser maior que zero." grid "$(cfg 0)"

bad_case "points at one position, answered NÃO" "Existem 1 pontos de coordenadas X e Y iguais e com cotas diferentes." duplicated

# A polygon vertex beyond any coordinate names its file and line, also under
# --check, and never a library's text.
mkdir "$work/far-vertex"
grid >"$work/far-vertex/dtm.dat"
printf '4\r\n660001\r\n7196001\r\n660009\r\n1e400\r\n660009\r\n7196009\r\n660001\r\n7196001\r\n' >"$work/far-vertex/dtm.exc"
"$batch" --folder "$work/far-vertex" --quiet --check >"$work/out" 2>"$work/err"
check "a far vertex exits 1" test $? -eq 1
check "a far vertex is named" grep -qF 'dtm.exc, linha 5: "1e400" passa do maior valor' "$work/err"
check "a far vertex leaves 0 in dtm.esp" test "$(cat "$work/far-vertex/dtm.esp")" = 0

# A limit drawn without repeating its first vertex is closed by the side back
# to it: the same drawing as the closed one, and the check finds nothing outside.
for shape in closed open; do
    mkdir "$work/limit-$shape"
    cp "$example"/dtm.* "$work/limit-$shape/"
    rm -f "$work/limit-$shape/dtm.dxf" "$work/limit-$shape/dtm.esp"
done
{ printf '8\r\n'; sed -n '2,17p' "$example/dtm.arr"; } >"$work/limit-open/dtm.arr" # 8 of the 9 vertices
for shape in closed open; do
    "$batch" --folder "$work/limit-$shape" --quiet --check >"$work/limit-$shape.out" 2>&1
    check "a $shape limit passes the check" test $? -eq 0
done
check "an open limit draws as the closed one" cmp -s "$work/limit-closed/dtm.dxf" "$work/limit-open/dtm.dxf"

# The same answered SIM on the command line: one point of each position is used.
mkdir "$work/duplicates"
duplicated >"$work/duplicates/dtm.dat"
"$batch" --folder "$work/duplicates" --quiet --pontos-duplicados continuar >"$work/out" 2>"$work/err"
check "duplicates answered SIM: exits 0" test $? -eq 0
check "duplicates answered SIM: the report is shown" grep -qF "Coord E=660000.000 - Coord N=7196000.000" "$work/err"
check "duplicates answered SIM: 1 in dtm.esp" test "$(cat "$work/duplicates/dtm.esp")" = 1
"$batch" --folder "$work/duplicates" --pontos-duplicados talvez >"$work/out" 2>&1
check "a wrong answer for duplicates exits 2" test $? -eq 2

# A binary dtm.cfg: the quoted text is cut to a readable length.
mkdir "$work/binary"
grid >"$work/binary/dtm.dat"
head -c 3000 /dev/urandom | tr -d '\n' >"$work/binary/dtm.cfg"
"$batch" --folder "$work/binary" --quiet >"$work/out" 2>"$work/err"
check "a binary dtm.cfg exits 1" test $? -eq 1
check "a binary dtm.cfg gives a short message" test "$(wc -c <"$work/err")" -lt 400

# A setting refused quotes its text as every file message does: escapes for
# control bytes, cut to a readable length.
mkdir "$work/long-setting"
grid >"$work/long-setting/dtm.dat"
{ cfg 5 | head -n 8; printf '\033[2J\a'; head -c 1000000 /dev/zero | tr '\0' 9; printf '\r\n5\r\n'; } >"$work/long-setting/dtm.cfg"
"$batch" --folder "$work/long-setting" --quiet >"$work/out" 2>"$work/err"
check "a 1 MB setting exits 1" test $? -eq 1
check "a 1 MB setting gives a short message" test "$(wc -c <"$work/err")" -lt 400
check "a 1 MB setting shows its control bytes as escapes" grep -qF '"Dist. Máxima:" = "\x1B[2J\x0799999' "$work/err"
check "a 1 MB setting sends no control byte to the terminal" test -z "$(tr -d '\n' <"$work/err" | tr -d '[:print:]' | tr -d '\200-\377')"

# Several points on one line of dtm.dat are read as the README says.
mkdir "$work/oneline"
{ grid | head -n 2; grid | tail -n +3 | tr -d '\r' | tr '\n' ' '; printf '\r\n'; } >"$work/oneline/dtm.dat"
"$batch" --folder "$work/oneline" --quiet >"$work/out" 2>"$work/err"
check "points on one line: exits 0" test $? -eq 0
check "points on one line: all 36 are read" grep -q '^Num. Pontos: 36$' "$work/out"

# Break-line vertices drawn off the survey points are moved onto them and the
# summary says so: 5 mm is not worth telling, 1.5 m and 2 m are, and the
# larger is placed where it was drawn. A line on the points says nothing.
breaklines_case() { # name, dtm.obg text
    local dir="$work/breaklines-$1"
    mkdir "$dir"
    grid >"$dir/dtm.dat"
    printf '%s' "$2" >"$dir/dtm.obg"
    "$batch" --folder "$dir" --quiet >"$dir/out" 2>"$dir/err"
    check "break line $1: exits 0" test $? -eq 0
}
breaklines_case off-points $'4\r\n660000.005\r\n7196000\r\n660030\r\n7196030\r\n660052\r\n7196050\r\n660050\r\n7196021.5\r\n'
check "break line off-points: the moves told" grep -qxF "2 vértices de linhas movidos até o ponto mais próximo (o maior deslocamento, 2 m, em E 660052, N 7196050)" "$work/breaklines-off-points/out"
breaklines_case one-off $'2\r\n660010\r\n7196010\r\n660040.5\r\n7196041.2\r\n'
check "break line one-off: the move told" grep -qxF "1 vértice de linha movido até o ponto mais próximo (1.3 m, em E 660040.5, N 7196041.2)" "$work/breaklines-one-off/out"
breaklines_case on-points $'2\r\n660010\r\n7196010\r\n660040\r\n7196040\r\n'
check "break line on-points: nothing told" test -z "$(grep -e 'movido' -e 'forçado' "$work/breaklines-on-points/out")"

# A master interval that is not a multiple of the auxiliary one: the run goes
# on, and its summary names the levels that become masters.
mkdir "$work/masters"
grid >"$work/masters/dtm.dat"
cfg 5 | sed 's/^1\r$/2\r/' >"$work/masters/dtm.cfg"
"$batch" --folder "$work/masters" --quiet >"$work/out" 2>"$work/err"
check "intervals 5 and 2: exits 0" test $? -eq 0
check "intervals 5 and 2: the summary names the masters" grep -qxF "O intervalo das curvas mestras (5) não é múltiplo do das auxiliares (2): só serão mestras as curvas a cada 10 (800, 810)" "$work/out"

# From 50000 points the load leaves the break lines out and says so;
# --linhas-obrigatorias keeps them in. The model export keeps the run short.
"$make_survey" --points 50001 --constraints --out "$work/large" >/dev/null
for keep in "" --linhas-obrigatorias; do
    "$batch" --folder "$work/large" --quiet --tempos $keep --export "$work/large/modelo.mdt" >"$work/out" 2>"$work/err"
    check "50001 points ${keep:-by default}: exits 0" test $? -eq 0
    said=$(grep -c '^Linhas obrigatórias deixadas de fora: a partir de 50000 pontos; use --linhas-obrigatorias para mantê-las\.$' "$work/out")
    read=$(grep -c '^  Leitura das linhas ' "$work/out")
    if [ -z "$keep" ]; then
        check "50001 points: the break lines left out, and said" test "$said,$read" = 1,0
    else
        check "50001 points $keep: the break lines kept, nothing said" test "$said,$read" = 0,1
    fi
done

# A triangulation prepared by the CAD side (dtm.tri: 200 triangles, levels
# 800 and 805 on their own layers and 810 on the auxiliary one).
for mode in NAOTRIANGULAR naotriangular REINTERPOLAR; do
    dir="$work/prepared-$mode"
    mkdir "$dir"
    cp "$prepared/dtm.tri" "$dir/"
    "$batch" --folder "$dir" --quiet --check "$mode" >"$dir/out" 2>"$dir/err"
    check "$mode: exits 0" test $? -eq 0
    check "$mode: 1 in dtm.esp" test "$(cat "$dir/dtm.esp")" = 1
    check "$mode: the listed levels" grep -q "^Concluído: 600 pontos, 200 triângulos, 3 níveis, " "$dir/out"
    check "$mode: the levels' own layers" test "$(grep -c '^COTA_80[05]' "$dir/dtm.dxf")" -ge 2
    check "$mode: the drawing opens in real DXF readers" readable "$dir/dtm.dxf"
    faces=$(grep -c '^3DFACE' "$dir/dtm.dxf")
    if [ "$mode" = REINTERPOLAR ]; then
        check "$mode: no faces" test "$faces" -eq 0
    else
        check "$mode: the faces once" test "$faces" -eq 200
    fi
done
tri_case() { # name, expected text, sed edit of dtm.tri
    local dir="$work/tri-$1"
    mkdir "$dir"
    sed "$3" "$prepared/dtm.tri" >"$dir/dtm.tri"
    echo "previous" >"$dir/dtm.dxf"
    "$batch" --folder "$dir" --quiet NAOTRIANGULAR >"$dir/out" 2>"$dir/err"
    check "dtm.tri $1: exits 1" test $? -eq 1
    check "dtm.tri $1: says why" grep -qF -- "$2" "$dir/err"
    check "dtm.tri $1: leaves 0 in dtm.esp" test "$(cat "$dir/dtm.esp")" = 0
    check "dtm.tri $1: keeps the previous drawing" test "$(cat "$dir/dtm.dxf")" = previous
}
tri_case "without FIM" "o arquivo termina sem a linha FIM." 's/^FIM.*//'
tri_case "a word for a count" 'dtm.tri, linha 7: "abc" não é um número válido.' '7s/.*/abc\r/'
tri_case "a negative count" 'dtm.tri, linha 7: "-5" não é uma quantidade válida de triângulos' '7s/.*/-5\r/'
tri_case "a huge count" 'dtm.tri, linha 7: "99999999999" não é uma quantidade válida' '7s/.*/99999999999\r/'
tri_case "a list longer than the table" 'dtm.tri, linha 3: "50001" não é uma quantidade válida de cotas' '3s/.*/50001\r/'
tri_case "more triangles than announced" "está no lugar da linha FIM" '7s/.*/199\r/'

# "Arquivo": the points come from the files given on the command line.
import_dir() { # name; a suite folder with the CAD side's dtm.dat and a previous drawing
    local dir="$work/import-$1"
    mkdir "$dir"
    cp "$import/dtm.dat" "$dir/"
    echo "previous" >"$dir/dtm.dxf"
    echo "$dir"
}
dir=$(import_dir xyz)
"$batch" --folder "$dir" --quiet Arquivo --importar "$import/pontos.xyz" >"$dir/out" 2>"$dir/err"
check "Arquivo .xyz: exits 0" test $? -eq 0
check "Arquivo .xyz: the P and I records" grep -q '^Num. Pontos: 116$' "$dir/out"
check "Arquivo .xyz: dtm.dat holds them" test "$(wc -l <"$dir/dtm.dat")" -eq 118
check "Arquivo .xyz: dtm.dat keeps its header" test "$(head -n 2 "$dir/dtm.dat" | tr -d '\r')" = $'15\n 1.00000000000000E+0003'
check "Arquivo .xyz: 1 in dtm.esp" test "$(cat "$dir/dtm.esp")" = 1
check "Arquivo .xyz: the drawing opens in real DXF readers" readable "$dir/dtm.dxf"
dir=$(import_dir xyz-all)
"$batch" --folder "$dir" --quiet Arquivo --registros P,I,C --importar "$import/pontos.xyz" >"$dir/out" 2>"$dir/err"
check "Arquivo .xyz P,I,C: every record" grep -q '^Num. Pontos: 144$' "$dir/out"
dir=$(import_dir xyz-none)
"$batch" --folder "$dir" --quiet Arquivo --registros X --importar "$import/pontos.xyz" >"$dir/out" 2>&1
check "Arquivo: a wrong record type exits 2" test $? -eq 2
printf 'LEVANTAMENTO\r\n' >"$dir/vazio.xyz"
"$batch" --folder "$dir" --quiet Arquivo --importar "$dir/vazio.xyz" >"$dir/out" 2>"$dir/err"
check "Arquivo .xyz without records: exits 1" test $? -eq 1
check "Arquivo .xyz without records: says so" grep -qF "dtm.dat não foi alterado." "$dir/err"
check "Arquivo .xyz without records: keeps dtm.dat" cmp -s "$import/dtm.dat" "$dir/dtm.dat"
check "Arquivo .xyz without records: 0 in dtm.esp" test "$(cat "$dir/dtm.esp")" = 0
check "Arquivo .xyz without records: keeps the previous drawing" test "$(cat "$dir/dtm.dxf")" = previous

# A record whose easting stands two columns right would lose its last digits:
# refused naming the line and the column, dtm.dat and the drawing kept.
dir=$(import_dir xyz-shifted)
sed '5s/^\(.\{16\}\)/\1  /; 5s/ \{7\}\(719\)/     \1/' "$import/pontos.xyz" >"$dir/shifted.xyz"
"$batch" --folder "$dir" --quiet Arquivo --importar "$dir/shifted.xyz" >"$dir/out" 2>"$dir/err"
check "Arquivo .xyz shifted: exits 1" test $? -eq 1
check "Arquivo .xyz shifted: names the line and column" grep -qF 'shifted.xyz, linha 5: ' "$dir/err"
check "Arquivo .xyz shifted: names the column" grep -qF 'o caractere da coluna 29 fica fora' "$dir/err"
check "Arquivo .xyz shifted: keeps dtm.dat" cmp -s "$import/dtm.dat" "$dir/dtm.dat"
check "Arquivo .xyz shifted: 0 in dtm.esp" test "$(cat "$dir/dtm.esp")" = 0
check "Arquivo .xyz shifted: keeps the previous drawing" test "$(cat "$dir/dtm.dxf")" = previous

dir=$(import_dir txt)
"$batch" --folder "$dir" --quiet Arquivo --nuvem --importar "$import/nuvem.txt" >"$dir/out" 2>"$dir/err"
check "Arquivo --nuvem: exits 0" test $? -eq 0
check "Arquivo --nuvem: every point" grep -q '^Num. Pontos: 144$' "$dir/out"
check "Arquivo --nuvem: the scale of dtm.dat" grep -q '^Escala 1/1000$' "$dir/out"
check "Arquivo --nuvem: dtm.dat untouched" cmp -s "$import/dtm.dat" "$dir/dtm.dat"
check "Arquivo --nuvem: 1 in dtm.esp" test "$(cat "$dir/dtm.esp")" = 1
check "Arquivo --nuvem: the drawing opens in real DXF readers" readable "$dir/dtm.dxf"
# A cloud without dtm.dat: no CAD version for the drawing, which says so; the
# model can still be exported.
dir=$(import_dir txt-alone)
rm "$dir/dtm.dat"
"$batch" --folder "$dir" --quiet Arquivo --nuvem --importar "$import/nuvem.txt" >"$dir/out" 2>"$dir/err"
check "Arquivo --nuvem without dtm.dat: exits 1" test $? -eq 1
check "Arquivo --nuvem without dtm.dat: says why" grep -qF 'dtm.dat: não existe: o desenho toma dele a versão do CAD' "$dir/err"
check "Arquivo --nuvem without dtm.dat: 0 in dtm.esp" test "$(cat "$dir/dtm.esp")" = 0
check "Arquivo --nuvem without dtm.dat: keeps the previous drawing" test "$(cat "$dir/dtm.dxf")" = previous
"$batch" --folder "$dir" --quiet --export "$dir/nuvem.mdt" Arquivo --nuvem --importar "$import/nuvem.txt" >"$dir/out" 2>"$dir/err"
check "Arquivo --nuvem without dtm.dat: the export exits 0" test $? -eq 0
check "Arquivo --nuvem without dtm.dat: the model exported" test -s "$dir/nuvem.mdt"
dir=$(import_dir txt-bad)
{ head -n 5 "$import/nuvem.txt"; printf '660000.5 7196000.5\r\n'; } >"$dir/ruim.txt"
"$batch" --folder "$dir" --quiet Arquivo --nuvem --importar "$dir/ruim.txt" >"$dir/out" 2>"$dir/err"
check "Arquivo --nuvem, a line of two numbers: exits 1" test $? -eq 1
check "Arquivo --nuvem, a line of two numbers: named" grep -qF 'ruim.txt, linha 6: "660000.5 7196000.5" não tem as três coordenadas' "$dir/err"
check "Arquivo --nuvem, a line of two numbers: 0 in dtm.esp" test "$(cat "$dir/dtm.esp")" = 0
check "Arquivo --nuvem, a line of two numbers: keeps the previous drawing" test "$(cat "$dir/dtm.dxf")" = previous
# A surveyor's "P,N,E,Z,D" export of the same cloud, with its header and
# descriptions: --colunas PNEZD puts every point where the cloud has it.
dir=$(import_dir csv)
/usr/bin/python3 - "$import/nuvem.txt" "$dir/pontos.csv" <<'PY'
import sys
rows = [l.strip().split(';') for l in open(sys.argv[1]) if l[0].isdigit()]
with open(sys.argv[2], 'w', newline='') as out:
    out.write('P,N,E,Z,D\r\n')
    for k, (e, n, z) in enumerate(rows, 1):
        out.write(f'{k},{n},{e},{z},marco de concreto\r\n')
PY
"$batch" --folder "$dir" --quiet --check Arquivo --nuvem --colunas PNEZD --importar "$dir/pontos.csv" >"$dir/out" 2>"$dir/err"
check "--colunas PNEZD: exits 0" test $? -eq 0
check "--colunas PNEZD: every point" grep -q '^Num. Pontos: 144$' "$dir/out"
# Every corner of the surface is a point of the cloud, and the surface spans the cloud.
check "--colunas PNEZD: the points where they are" /usr/bin/python3 - "$import/nuvem.txt" "$dir/dtm.dxf" <<'PY'
import sys, ezdxf
points = {tuple(round(float(v), 3) for v in l.strip().split(';'))
          for l in open(sys.argv[1]) if l[0].isdigit()}
corners = {(round(v.x, 3), round(v.y, 3), round(v.z, 3))
           for face in ezdxf.readfile(sys.argv[2]).modelspace().query('3DFACE')
           for v in (face.dxf.vtx0, face.dxf.vtx1, face.dxf.vtx2)}
span = lambda s, k: (min(p[k] for p in s), max(p[k] for p in s))
sys.exit(0 if corners and corners <= points and all(span(corners, k) == span(points, k) for k in (0, 1)) else 1)
PY
"$batch" --folder "$dir" --quiet Arquivo --colunas PNEZD --importar "$import/pontos.xyz" >"$work/out" 2>&1
check "--colunas without --nuvem exits 2" test $? -eq 2
check "--colunas without --nuvem prints the usage" grep -q "^Uso: dtm-batch" "$work/out"
"$batch" --folder "$dir" --quiet Arquivo --nuvem --colunas XYZ --importar "$dir/pontos.csv" >"$work/out" 2>&1
check "--colunas XYZ exits 2" test $? -eq 2
check "--colunas XYZ is named" grep -qF -- "--colunas aceita PENZD, PNEZD, ENZ ou NEZ: XYZ" "$work/out"

# A shot at elevation 0 in a cloud: with the switch of dtm.cfg line 15 on
# (as the window first shows it) it is left out and counted, and the range
# stays the survey's; off, it is a point.
dir=$(import_dir zero)
{ cat "$import/nuvem.txt"; printf '660050.000;7196050.000;0\r\n'; } >"$dir/zero.txt"
range=$(awk -F';' '/^[0-9]/ { z = $3 + 0; if (min == "" || z < min) min = z; if (z > max) max = z } END { print min " a " max }' "$import/nuvem.txt")
"$batch" --folder "$dir" --quiet Arquivo --nuvem --importar "$dir/zero.txt" >"$dir/out" 2>"$dir/err"
check "a cloud's zero, switch on: exits 0" test $? -eq 0
check "a cloud's zero, switch on: left out" grep -q '^Num. Pontos: 144$' "$dir/out"
check "a cloud's zero, switch on: counted" grep -qF 'Não Triangular 1 pontos com Cota = 0.00' "$dir/out"
check "a cloud's zero, switch on: the survey's range" grep -qF "Cotas: $range" "$dir/out"
sed -i '15s/^1/0/' "$dir/dtm.cfg"
"$batch" --folder "$dir" --quiet Arquivo --nuvem --importar "$dir/zero.txt" >"$dir/out" 2>"$dir/err"
check "a cloud's zero, switch off: a point" grep -q '^Num. Pontos: 145$' "$dir/out"
check "a cloud's zero, switch off: in the range" grep -qF "Cotas: 0 a ${range#* a }" "$dir/out"
"$batch" --folder "$dir" --quiet Arquivo >"$work/out" 2>&1
check "Arquivo without --importar exits 2" test $? -eq 2
"$batch" --folder "$dir" --quiet --importar "$import/nuvem.txt" >"$work/out" 2>&1
check "--importar without Arquivo exits 2" test $? -eq 2
"$batch" --folder "$dir" --quiet Arquivo --nuvem --importar a.txt --importar b.txt >"$work/out" 2>&1
check "--nuvem with two files exits 2" test $? -eq 2

# LUNDERO_DIR chooses the folder when --folder is absent.
LUNDERO_DIR="$work/example" "$batch" --quiet >"$work/out" 2>&1
check "LUNDERO_DIR is the default folder" grep -q "^Pasta: $work/example$" "$work/out"

"$batch" --help >"$work/out" 2>&1
check "--help exits 0" test $? -eq 0
"$batch" --bogus >"$work/out" 2>&1
check "an unknown option exits 2" test $? -eq 2
# Ended from outside while it runs (a terminal closed, a service stopped):
# as "Cancelar", with "0" in dtm.esp, no temporary left and the drawing kept.
"$make_survey" --points 1000000 --seed 7 --out "$work/ended" >/dev/null
for signal in TERM HUP INT; do
    echo previous >"$work/ended/dtm.dxf"
    rm -f "$work/ended/dtm.esp"
    "$batch" --folder "$work/ended" --quiet >"$work/out" 2>&1 &
    pid=$!
    sleep 0.5
    kill -s "$signal" "$pid"
    wait "$pid"
    rc=$?
    check "SIG$signal: exits 1" test $rc -eq 1
    check "SIG$signal: 0 in dtm.esp" test "$(cat "$work/ended/dtm.esp" 2>/dev/null)" = 0
    check "SIG$signal: no temporary left" test -z "$(ls "$work/ended" | grep -i tmp)"
    check "SIG$signal: keeps the previous drawing" test "$(cat "$work/ended/dtm.dxf")" = previous
done

# Too few points: the message names where they came from.
mkdir -p "$work/few"
cp "$example/dtm.dat" "$work/few/"
printf '660000 7196000 800\n660010 7196000 801\n' >"$work/few/duas.txt"
"$batch" --folder "$work/few" --quiet Arquivo --nuvem --importar "$work/few/duas.txt" >"$work/out" 2>&1
check "a cloud of two points: exits 1" test $? -eq 1
check "a cloud of two points: the cloud is named" grep -qF "duas.txt tem 2 ponto(s)" "$work/out"
printf '15\r\n1000\r\n1\r\n800            COTA_800                      \r\n0\r\nFIM\r\n' >"$work/few/dtm.tri"
"$batch" --folder "$work/few" --quiet NAOTRIANGULAR >"$work/out" 2>&1
check "NAOTRIANGULAR without triangles: exits 1" test $? -eq 1
check "NAOTRIANGULAR without triangles: says why" grep -qF "dtm.tri não tem nenhum triângulo." "$work/out"

# Words dtm-batch does not know are refused before anything is touched: a
# slip such as a misspelt start mode would otherwise run the interactive
# mode and overwrite the drawing.
for word in -q -x NAOTRIANGLAR arquivo; do
    echo previous >"$dir/dtm.dxf"
    "$batch" --folder "$dir" "$word" >"$work/out" 2>&1
    check "$word exits 2" test $? -eq 2
    check "$word prints the usage" grep -q "^Uso: dtm-batch" "$work/out"
    check "$word keeps the drawing" test "$(cat "$dir/dtm.dxf")" = previous
done
grep -q "modo de início desconhecido: NAOTRIANGLAR" <("$batch" --folder "$dir" NAOTRIANGLAR 2>&1)
check "a misspelt start mode is named" test $? -eq 0
"$batch" --version >"$work/out" 2>&1
check "--version exits 0" test $? -eq 0
check "--version says the version" grep -qE "^dtm-batch [0-9]+\.[0-9]+" "$work/out"
"$batch" --folder= >"$work/out" 2>&1
check "an empty --folder= exits 2" test $? -eq 2
"$batch" --folder "" >"$work/out" 2>&1
check "an empty --folder exits 2" test $? -eq 2

echo "$failures failed"
test $failures -eq 0
