#!/usr/bin/env python3
"""Contour splines never cross as a CAD draws them.

dtm-batch draws dense, steep and gridded surveys as control-point and as
fit-point splines of smoothing degrees 2 to 6; every drawing is evaluated
independently (ezdxf's construction of fit-point splines, SciPy's B-spline
evaluation) and no curve may cross itself, another of its level or one of a
neighbouring level. Two splines made to cross show that the count finds
crossings where there are some.

usage: spline_crossings_test.py DTM_BATCH DTM_MAKE_SURVEY CROSSINGS_TOOL [DEGREES]
DEGREES, such as "3", limits the smoothing degrees (the sanitizer build runs one).
"""
import concurrent.futures
import math
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

import ezdxf

batch, make_survey, tool = sys.argv[1:4]
degrees = [int(d) for d in sys.argv[4].split(",")] if len(sys.argv) > 4 else [2, 3, 4, 5, 6]
sys.path.insert(0, str(pathlib.Path(tool).parent))
import spline_crossings as crossings_tool  # noqa: E402  (found beside the given tool)

failures = []


def check(what, ok, detail=""):
    print(("ok: " if ok else "FAILED: ") + what + ("" if ok else " " + detail))
    if not ok:
        failures.append(what)


def settings(kind, degree, aux):
    return ("Triangulacao\r\n252\r\n5\r\nCurvas_Mestras\r\n32\r\n%s\r\nCurvas_Auxiliares\r\n42\r\n"
            "500000\r\n5\r\n2mm\r\n1\r\n1\r\n0\r\n1\r\n1\r\n%d\r\n%d\r\n" % (aux, kind, degree))


def grid_survey(folder):
    """A 1 m grid on a steep hillside with a ridge: every square has four
    points on one circle, and the contours run close and parallel."""
    lines = ["15", "500"]
    for i in range(28):
        for j in range(28):
            z = 800 + 1.5 * i + 3 * math.sin(j / 3.0) + 0.02 * i * j
            lines.append("%.3f %.3f %.3f" % (660000 + i, 7196000 + j, z))
    (folder / "dtm.dat").write_bytes(("\r\n".join(lines) + "\r\n").encode())


def crossing_pair(folder):
    """Two fit-point splines of neighbouring levels waving through each other
    three times, and a control-point spline with a loop: the count must see
    them."""
    doc = ezdxf.new("R2000")
    doc.appids.new("CURVAS")
    msp = doc.modelspace()
    for z, points in ((100.0, [(0, 0), (4, 1), (8, 0), (12, 1)]),
                      (101.0, [(0.5, 1), (4.5, 0), (8.5, 1), (12.5, 0)])):
        spline = msp.add_spline(fit_points=[(x, y, 0) for x, y in points])
        spline.set_xdata("CURVAS", [(1000, "%.3f" % z)])
    loop = msp.add_open_spline([(20, 0, 0), (26, 4, 0), (18, 4, 0), (24, 0, 0)], degree=3)
    loop.set_xdata("CURVAS", [(1000, "110.000")])
    path = folder / "crossing.dxf"
    doc.saveas(path)
    return crossings_tool.count_drawing(str(path))


def draw(case):
    """Runs dtm-batch on one case; returns (case, error, stdout, counts)."""
    name, kind, degree, folder, aux = case
    (folder / "dtm.cfg").write_bytes(settings(kind, degree, aux).encode())
    run = subprocess.run([batch, "--folder", str(folder), "--quiet"], capture_output=True, text=True)
    if run.returncode != 0:
        return case, run.stderr, run.stdout, None
    return case, "", run.stdout, crossings_tool.count_drawing(str(folder / "dtm.dxf"))


surveys = {
    "dense": (["--points", "500", "--seed", "11"], "0.25"),
    "steep": (["--points", "300", "--seed", "5"], "0.1"),
    "grid": (None, "0.25"),
}
with tempfile.TemporaryDirectory() as work:
    within, between, _ = crossing_pair(pathlib.Path(work))
    check("the count finds a loop and three crossings of two levels",
          (within, between) == (1, 3), f"within {within}, between {between}")
    cases = []
    for name, (args, aux) in surveys.items():
        base = pathlib.Path(work) / name
        if args:
            subprocess.run([make_survey, *args, "--out", str(base)], check=True,
                           capture_output=True)
        else:
            base.mkdir()
            grid_survey(base)
        for kind in (1, 2):
            for degree in degrees:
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
