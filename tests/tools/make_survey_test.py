#!/usr/bin/env python3
"""dtm-make-survey's constraints as a surveyor draws them: every break-line
vertex a surveyed point, no line crossing or touching another or passing
through a point between its vertices, streams running downhill; the limit
inside the surveyed ground around most of it, the building inside the limit;
the points the same with or without constraints. The example survey is what
the README's command makes.

usage: make_survey_test.py DTM_MAKE_SURVEY EXAMPLE_DIR
"""
import filecmp
import math
import pathlib
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "e2e"))
from oracles import Grid, inside  # noqa: E402

make_survey, example = sys.argv[1:3]
failures = []
TOUCH = 1e-3  # metres: closer than this, two lines (or a line and a point) meet


def check(what, ok, detail=""):
    print(("ok: " if ok else "FAILED: ") + what + ("" if ok else " " + detail))
    if not ok:
        failures.append(what)


def make(folder, *args):
    subprocess.run([make_survey, *args, "--out", str(folder)], check=True, capture_output=True)


def records(path):
    """The polylines of a plain polyline file as written: (easting, northing) text pairs."""
    values = [line for line in open(path, newline="", encoding="cp1252").read().split("\r\n") if line]
    lines, k = [], 0
    while k < len(values):
        n = int(values[k])
        lines.append([(values[k + 1 + 2 * i], values[k + 2 + 2 * i]) for i in range(n)])
        k += 1 + 2 * n
    return lines


def numbers(line):
    return [(float(e), float(n)) for e, n in line]


def point_to_segment(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    length2 = dx * dx + dy * dy
    t = 0 if length2 == 0 else max(0, min(1, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length2))
    return math.dist(p, (a[0] + t * dx, a[1] + t * dy))


def gap(a, b, c, d):
    """0 when the segments cross, else their distance."""
    def side(o, p, q):
        return (p[0] - o[0]) * (q[1] - o[1]) - (p[1] - o[1]) * (q[0] - o[0])
    if side(a, b, c) * side(a, b, d) < 0 and side(c, d, a) * side(c, d, b) < 0:
        return 0
    return min(point_to_segment(a, c, d), point_to_segment(b, c, d),
               point_to_segment(c, a, b), point_to_segment(d, a, b))


def meetings(lines, points):
    """Pairs of segments of the lines that meet, other than neighbours in one
    line at their shared vertex, and points lying on a segment between its ends."""
    # Relative to a round origin, so that millimetres stay exact enough.
    origin = (660000, 7196000)
    rel = lambda p: (p[0] - origin[0], p[1] - origin[1])  # noqa: E731
    segments = [(rel(a), rel(b), i, k) for i, line in enumerate(lines)
                for k, (a, b) in enumerate(zip(line, line[1:]))]
    grid = Grid(max([math.dist(a, b) for a, b, *_ in segments] + [1.0]))
    for n, (a, b, *_) in enumerate(segments):
        grid.add(n, min(a[0], b[0]), min(a[1], b[1]), max(a[0], b[0]), max(a[1], b[1]))
    found = []
    for n, (a, b, i, k) in enumerate(segments):
        for m in grid.near(min(a[0], b[0]) - TOUCH, min(a[1], b[1]) - TOUCH,
                           max(a[0], b[0]) + TOUCH, max(a[1], b[1]) + TOUCH):
            c, d, j, l = segments[m]
            if m <= n or (i == j and abs(k - l) == 1):
                continue
            if gap(a, b, c, d) < TOUCH:
                found.append((a, b, c, d))
    ends = {rel(v) for line in lines for v in line}
    for p in map(rel, points):
        for n in grid.near(p[0] - TOUCH, p[1] - TOUCH, p[0] + TOUCH, p[1] + TOUCH):
            a, b, *_ = segments[n]
            if p not in ends and point_to_segment(p, a, b) < TOUCH:
                found.append((a, b, p))
    return found


def check_survey(name, folder, points_args, breaklines, limit_vertices):
    """The constraints of one generated survey."""
    raw = [line.split() for line in
           open(folder / "dtm.dat", newline="", encoding="cp1252").read().split("\r\n")[2:] if line]
    height = {(e, n): float(z) for e, n, z in raw if float(z) != 0}
    points = [(float(e), float(n)) for e, n in height]
    lines = records(folder / "dtm.obg")
    vertices = [v for line in lines for v in line]
    strays = [v for v in vertices if v not in height]
    check(f"{name}: break lines run through surveyed points only", vertices and not strays,
          f"{len(strays)} of {len(vertices)} vertices are not points, e.g. {strays[:2]}")
    check(f"{name}: no point is a vertex twice", len(set(vertices)) == len(vertices))
    met = meetings([numbers(line) for line in lines], points)
    check(f"{name}: break lines neither meet nor pass through other points", not met,
          f"{len(met)}, e.g. {met[:2]}")
    stream = [height.get(v, math.nan) for v in lines[0]] if lines else []
    check(f"{name}: the stream runs downhill all the way (rising upstream)",
          stream and all(a <= b for a, b in zip(stream, stream[1:])), str(stream))

    (limit,) = [numbers(p) for p in records(folder / "dtm.arr")]
    (building,) = [numbers(p) for p in records(folder / "dtm.exc")]
    check(f"{name}: limit and building are closed",
          limit[0] == limit[-1] and building[0] == building[-1])
    if limit_vertices:
        check(f"{name}: the limit has the corners asked for", len(limit) == limit_vertices + 1,
              str(len(limit)))
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    check(f"{name}: the limit lies within the surveyed ground",
          all(min(xs) <= x <= max(xs) and min(ys) <= y <= max(ys) for x, y in limit))
    enclosed = sum(inside(limit, *p) for p in points) / len(points)
    check(f"{name}: the limit holds most of the points", enclosed > 0.8, f"{enclosed:.0%}")
    sides = [(a, b) for ring in (limit, building) for a, b in zip(ring, ring[1:])]
    check(f"{name}: the building lies inside the limit",
          all(inside(limit, *v) for v in building) and
          not any(gap(a, b, c, d) == 0 for a, b in zip(building, building[1:])
                  for c, d in zip(limit, limit[1:])))
    outside = [v for v in numbers(vertices) if not inside(limit, *v) or inside(building, *v)]
    check(f"{name}: break lines stay inside the limit and out of the building", not outside,
          str(outside[:2]))
    crossing = [s for line in lines for s in zip(numbers(line), numbers(line)[1:])
                if any(gap(*s, a, b) == 0 for a, b in sides)]
    check(f"{name}: break lines cross neither the limit nor the building", not crossing,
          str(crossing[:2]))

    with tempfile.TemporaryDirectory() as other:
        make(pathlib.Path(other), *points_args)
        check(f"{name}: the points are those of the same survey without constraints",
              filecmp.cmp(folder / "dtm.dat", pathlib.Path(other) / "dtm.dat", shallow=False))
    if breaklines:
        with tempfile.TemporaryDirectory() as other:
            make(pathlib.Path(other), *points_args, "--limit-vertices", str(limit_vertices))
            without = sum(len(line) - 1 for line in records(pathlib.Path(other) / "dtm.obg"))
        added = sum(len(line) - 1 for line in lines) - without
        check(f"{name}: --breaklines adds about as many segments as asked",
              0.9 * breaklines <= added <= breaklines, f"{added} of {breaklines}")


with tempfile.TemporaryDirectory() as work:
    work = pathlib.Path(work)
    # The README's command gives the example, brevik.ini aside.
    make(work / "example", "--points", "4000", "--seed", "7", "--zeros", "12", "--constraints")
    names = sorted(p.name for p in pathlib.Path(example).iterdir() if p.name != "brevik.ini")
    _, differ, missing = filecmp.cmpfiles(example, work / "example", names, shallow=False)
    check("the README's command makes the example survey", not differ and not missing,
          f"differ {differ}, missing {missing}")
    check_survey("example", pathlib.Path(example), ["--points", "4000", "--seed", "7", "--zeros", "12"],
                 0, 0)

    cases = [  # name, points and shape, --breaklines, --limit-vertices
        ("area", ["--points", "3000", "--seed", "2", "--zeros", "5"], 300, 9),
        ("area, many corners", ["--points", "3000", "--seed", "4"], 0, 120),
        ("strip", ["--points", "3000", "--seed", "2", "--shape", "strip"], 300, 9),
        # A lattice: steps between points a square's diagonal apart, and
        # points on the line between two others.
        ("grid", ["--points", "40000", "--seed", "2", "--shape", "grid"], 400, 8),
    ]
    for name, args, breaklines, corners in cases:
        folder = work / name.replace(" ", "-").replace(",", "")
        extra = ["--breaklines", str(breaklines)] if breaklines else []
        make(folder, *args, *extra, "--limit-vertices", str(corners))
        check_survey(name, folder, args, breaklines, corners)
    again = work / "again"
    make(again, *cases[0][1], "--breaklines", "300", "--limit-vertices", "9")
    _, differ, _ = filecmp.cmpfiles(work / "area", again, ["dtm.obg", "dtm.arr", "dtm.exc"],
                                    shallow=False)
    check("a seed gives the same constraints every run", not differ, str(differ))

# As a user meets it: --help explains every option, a slip is refused with
# the usage, a run says what it wrote and leaves the brevik.ini the window
# needs (the language on line 17), never replacing one already there.
run = subprocess.run([make_survey, "--help"], capture_output=True, text=True)
check("--help exits 0", run.returncode == 0, str(run.returncode))
for option in ("--points", "--seed", "--shape", "--zeros", "--constraints", "--breaklines",
               "--limit-vertices", "--out", "--version"):
    check(f"--help explains {option}", f"  {option}" in run.stdout)
run = subprocess.run([make_survey, "--version"], capture_output=True, text=True)
check("--version", run.returncode == 0 and run.stdout.startswith("dtm-make-survey "), run.stdout)
with tempfile.TemporaryDirectory() as work:
    for args in (["--points", "10", "--bogus"], ["--points", "1e5"], ["--points", "10"],
                 ["--points", "10", "--shape", "ring"], ["--points", "10", "--limit-vertices", "2"]):
        run = subprocess.run([make_survey, *args, *(["--out", work] if "--bogus" in args else [])],
                             capture_output=True, text=True)
        check(f"{' '.join(args)}: exits 2 with the usage",
              run.returncode == 2 and "Uso: dtm-make-survey" in run.stderr, run.stderr)
    folder = pathlib.Path(work) / "made"
    run = subprocess.run([make_survey, "--points", "50", "--zeros", "2", "--out", str(folder)],
                         capture_output=True, text=True)
    check("a run says what it wrote", run.returncode == 0 and "52 pontos" in run.stdout
          and str(folder) in run.stdout, run.stdout)
    ini = (folder / "brevik.ini").read_bytes().split(b"\r\n")
    check("brevik.ini has the language on line 17", len(ini) >= 17 and ini[16][:1] == b"0", str(ini))
    (folder / "brevik.ini").write_bytes(b"mine")
    make(folder, "--points", "50")
    check("an existing brevik.ini stays", (folder / "brevik.ini").read_bytes() == b"mine")

print(f"{len(failures)} failed")
sys.exit(1 if failures else 0)
