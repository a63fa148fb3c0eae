#!/usr/bin/env python3
"""Contour splines never cross as a CAD draws them.

dtm-batch draws dense, steep, gridded and flat-bottomed surveys as
control-point and as fit-point splines of smoothing degrees 2 to 6, and a
20 km road survey of 22 000 points at the lowest degree asked; every drawing
is judged independently (ezdxf's construction of fit-point splines, SciPy's
evaluation, the true curves rather than samples of them) and no curve may
cross itself, another of its level or one of a neighbouring level; the
program's own self-check (--check) must pass on every drawing too. Planted
drawings show that the count finds crossings where there are some, also
between the samples an evaluation at fixed steps would look at, and none
where two curves only touch at a saddle both pass through.

usage: spline_crossings_test.py DTM_BATCH DTM_MAKE_SURVEY CROSSINGS_TOOL [DEGREES]
DEGREES, such as "3", limits the smoothing degrees (the sanitizer build runs one).
"""
import concurrent.futures
import math
import os
import pathlib
import random
import re
import shutil
import subprocess
import sys
import tempfile

import ezdxf
from ezdxf.math import BSpline

batch, make_survey, tool = sys.argv[1:4]
degrees = [int(d) for d in sys.argv[4].split(",")] if len(sys.argv) > 4 else [2, 3, 4, 5, 6]
sys.path.insert(0, str(pathlib.Path(tool).parent))
import spline_crossings as crossings_tool  # noqa: E402  (found beside the given tool)

failures = []
E, N = 660000.0, 7196000.0  # survey coordinates, where rounding is coarsest


def check(what, ok, detail=""):
    print(("ok: " if ok else "FAILED: ") + what + ("" if ok else " " + detail))
    if not ok:
        failures.append(what)


def settings(kind, degree, aux):
    return ("Triangulacao\r\n252\r\n5\r\nCurvas_Mestras\r\n32\r\n%s\r\nCurvas_Auxiliares\r\n42\r\n"
            "500000\r\n5\r\n2mm\r\n1\r\n1\r\n0\r\n1\r\n1\r\n%d\r\n%d\r\n" % (aux, kind, degree))


def write_points(folder, points):
    lines = ["15", "500"] + ["%.3f %.3f %.3f" % (E + x, N + y, z) for x, y, z in points]
    folder.mkdir()
    (folder / "dtm.dat").write_bytes(("\r\n".join(lines) + "\r\n").encode())


def grid_survey(folder):
    """A 1 m grid on a steep hillside with a ridge: every square has four
    points on one circle, and the contours run close and parallel."""
    write_points(folder, [(i, j, 800 + 1.5 * i + 3 * math.sin(j / 3.0) + 0.02 * i * j)
                          for i in range(28) for j in range(28)])


def flat_bottomed_survey(folder):
    """Passes and hollows on a 1 m grid, jittered: 1.5 (cos(pi i / 4) -
    cos(pi j / 4)) at grid point (i, j), the hollows cut flat at 798.75 and
    the tops at 802. Most points lie exactly on a level: the level 800 runs
    along edges on the grid's diagonals and through 25 saddle points, and the
    levels 798.75 and 802 lie on the valley floors and the flat tops."""
    jitter = random.Random(3)
    points = []
    for i in range(33):
        for j in range(33):
            z = min(max(1.5 * (math.cos(math.pi * i / 4) - math.cos(math.pi * j / 4)), -1.25), 2.0)
            points.append((i + jitter.uniform(-0.2, 0.2), j + jitter.uniform(-0.2, 0.2), 800 + z))
    write_points(folder, points)


def planted(folder, name, curves):
    """Writes curves (elevation, "fit", "control" or "polyline", points) into
    a drawing and counts it."""
    doc = ezdxf.new("R2000")
    doc.appids.new("CURVAS")
    msp = doc.modelspace()
    for z, kind, points in curves:
        xyz = [(x, y, 0) for x, y in points]
        if kind == "polyline":
            curve = msp.add_lwpolyline(points)
        elif kind == "fit":
            curve = msp.add_spline(fit_points=xyz)
        else:
            curve = msp.add_open_spline(xyz, degree=3)
        curve.set_xdata("CURVAS", [(1000, "%.3f" % z)])
    path = folder / f"{name}.dxf"
    doc.saveas(path)
    return crossings_tool.count_drawing(str(path))[:2]


def planted_crossings(folder):
    """Crossings the count must find."""
    # Two fit-point curves of neighbouring levels waving through each other
    # three times, and a control-point curve with a loop.
    found = planted(folder, "waves", [
        (100.0, "fit", [(0, 0), (4, 1), (8, 0), (12, 1)]),
        (101.0, "fit", [(0.5, 1), (4.5, 0), (8.5, 1), (12.5, 0)]),
        (110.0, "control", [(20, 0), (26, 4), (18, 4), (24, 0)])])
    check("the count finds a loop and three crossings of two levels", found == (1, 3), str(found))

    # One cubic span x = 10 t, y = 2 (t - 1/32)^2 - 0.001 (Bezier points from
    # the power form c0 + c1 t + c2 t^2: c0, c0 + c1/3, c0 + 2 c1/3 + c2/3,
    # c0 + c1 + c2) over the straight span y = 0 of the next level: at every
    # sixteenth of t it lies above the line (0.95 mm at t = 0 and 1/16), so
    # 16 pieces a span see nothing, but between t = 0.009 and 0.054 it dips
    # 1 mm below and crosses the line twice.
    c0, c1, c2 = 2 / 32 ** 2 - 0.001, -2 / 16, 2.0
    dip = [(E + 10 * k / 3, N + y)
           for k, y in enumerate((c0, c0 + c1 / 3, c0 + 2 * c1 / 3 + c2 / 3, c0 + c1 + c2))]
    sixteenths = BSpline(dip, order=4).points([k / 16 for k in range(17)])
    check("the dip lies above the line at every sixteenth", min(p.y for p in sixteenths) > N)
    found = planted(folder, "between-samples", [
        (100.0, "control", dip), (100.25, "control", [(E - 1 + 4 * k, N) for k in range(4)])])
    check("the count finds two crossings between sixteenths of a span", found == (0, 2), str(found))


def planted_saddles(folder):
    """Two fit-point curves of one level through a saddle at (E + 10, N + 10),
    one a V turning up there, the other a V turning down, fit points `near`
    either side of the saddle. The second runs `gap` higher: where both pass
    through the saddle as knot points (within 1e-6 of each other) the curves
    may meet within 1e-4 of it, and touch; meetings farther off cross."""
    rho = crossings_tool.RHO
    for near, gap, counted, what in (
            (0.05, 0.0, 0, "through one shared fit point"),
            (0.05, 5e-7, 0, "through fit points 0.5 µm apart, meeting 0.04 mm from them"),
            (0.5, 9e-7, 2, "through fit points 0.9 µm apart, meeting 0.2 mm from them")):
        curves = []
        for turn, dy in ((1, 0.0), (-1, gap)):
            points = [(-3, 3), (-1, 1), (-near, near), (0, 0), (near, near), (1, 1), (3, 3)]
            curves.append((800.0, "fit", [(E + 10 + x, N + 10 + turn * y + dy) for x, y in points]))
        found = planted(folder, "saddle", curves)
        check(f"a saddle {what}: {counted} crossings", found == (counted, 0), str(found))
        if gap:  # the meetings are there: without the touch zone they count
            crossings_tool.RHO = 0.0
            bare = planted(folder, "saddle", curves)
            crossings_tool.RHO = rho
            check(f"a saddle {what}: the curves meet twice", bare == (2, 0), str(bare))

    # Traced polylines meet exactly: the second touches the first at a shared
    # vertex and crosses it 0.075 mm farther on, which counts.
    found = planted(folder, "polylines", [
        (800.0, "polyline", [(E, N), (E + 1, N), (E + 2, N)]),
        (800.0, "polyline", [(E + 1, N + 1), (E + 1, N), (E + 1.00005, N + 1e-5),
                             (E + 1.0001, N - 1e-5), (E + 1.0001, N - 1)])])
    check("two polylines crossing 0.075 mm from a shared vertex: 1 crossing", found == (1, 0),
          str(found))


def draw(case):
    """Runs dtm-batch on one case; returns (case, error, stdout, counts)."""
    name, kind, degree, folder, aux = case
    (folder / "dtm.cfg").write_bytes(settings(kind, degree, aux).encode())
    # The self-check judges the same drawing and must agree with the tool.
    run = subprocess.run([batch, "--folder", str(folder), "--quiet", "--check"],
                         capture_output=True, text=True)
    if run.returncode != 0:
        failed = [line for line in run.stdout.splitlines() if "FALHOU" in line]
        return case, run.stderr + "\n".join(failed), run.stdout, None
    return case, "", run.stdout, crossings_tool.count_drawing(str(folder / "dtm.dxf"))


# name: (dtm-make-survey's arguments, or what writes the points; auxiliary
# interval; smoothing degrees). The road survey, the longest to draw and to
# judge, goes first and at one degree: the lowest, with the most points.
surveys = {
    "strip": (["--points", "22000", "--seed", "4", "--shape", "strip"], "0.25", [min(degrees)]),
    "dense": (["--points", "500", "--seed", "11"], "0.25", degrees),
    "steep": (["--points", "300", "--seed", "5"], "0.1", degrees),
    "grid": (grid_survey, "0.25", degrees),
    "flat-bottomed": (flat_bottomed_survey, "0.25", degrees),
}
with tempfile.TemporaryDirectory() as work:
    planted_crossings(pathlib.Path(work))
    planted_saddles(pathlib.Path(work))
    cases = []
    for name, (source, aux, survey_degrees) in surveys.items():
        base = pathlib.Path(work) / name
        if callable(source):
            source(base)
        else:
            subprocess.run([make_survey, *source, "--out", str(base)], check=True,
                           capture_output=True)
        for kind in (2, 1):
            for degree in survey_degrees:
                folder = pathlib.Path(work) / f"{name}-{kind}-{degree}"
                shutil.copytree(base, folder)
                cases.append((name, kind, degree, folder, aux))
    with concurrent.futures.ProcessPoolExecutor(os.cpu_count() or 1) as pool:
        for (name, kind, degree, _, _), error, out, counts in pool.map(draw, cases):
            case = f"{name}, {'control' if kind == 1 else 'fit'} points, degree {degree}"
            check(f"{case}: drawn", not error, error)
            if error:
                continue
            within, between, _ = counts
            held = re.search(r"Splines: (\d+) cruzamentos", out)
            check(f"{case}: no crossing within a level", within == 0, str(within))
            check(f"{case}: no crossing between levels", between == 0, str(between))
            print(f"   {held.group(1) if held else 0} crossings were undone")

print(f"{len(failures)} failed")
sys.exit(1 if failures else 0)
