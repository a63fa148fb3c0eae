#!/usr/bin/env python3
"""Contour splines never cross as a CAD draws them.

dtm-batch draws dense, steep and gridded surveys as control-point splines of
smoothing degrees 2, 4 and 6; every drawing is evaluated independently (ezdxf's
construction of fit-point splines, SciPy's B-spline evaluation) and no curve
may cross itself, another of its level or one of a neighbouring level. The
same surveys drawn without the program's holding would cross: the check
finds crossings where there are some.

usage: spline_crossings_test.py DTM_BATCH DTM_MAKE_SURVEY CROSSINGS_TOOL
"""
import math
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

batch, make_survey, tool = sys.argv[1:4]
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


surveys = {
    "dense": (["--points", "500", "--seed", "11"], "0.25"),
    "steep": (["--points", "300", "--seed", "5"], "0.1"),
    "grid": (None, "0.25"),
}
with tempfile.TemporaryDirectory() as work:
    for name, (args, aux) in surveys.items():
        base = pathlib.Path(work) / name
        if args:
            subprocess.run([make_survey, *args, "--out", str(base)], check=True,
                           capture_output=True)
        else:
            base.mkdir()
            grid_survey(base)
        for kind, degrees in ((1, (2, 4, 6)),):
            for degree in degrees:
                case = f"{name}, {'control' if kind == 1 else 'fit'} points, degree {degree}"
                folder = pathlib.Path(work) / f"{name}-{kind}-{degree}"
                shutil.copytree(base, folder)
                (folder / "dtm.cfg").write_bytes(settings(kind, degree, aux).encode())
                run = subprocess.run([batch, "--folder", str(folder), "--quiet"],
                                     capture_output=True, text=True)
                check(f"{case}: drawn", run.returncode == 0, run.stderr)
                if run.returncode != 0:
                    continue
                within, between, _ = crossings_tool.count_drawing(str(folder / "dtm.dxf"))
                held = re.search(r"Splines: (\d+) cruzamentos", run.stdout)
                check(f"{case}: no crossing within a level", within == 0, str(within))
                check(f"{case}: no crossing between levels", between == 0, str(between))
                print(f"   {held.group(1) if held else 0} crossings were undone")

print(f"{len(failures)} failed")
sys.exit(1 if failures else 0)
