#!/usr/bin/env python3
"""The example survey with its break line, limit and exclusion area, drawn by
dtm-batch with polylines and read back with ezdxf: every contour lies inside
the limit and outside the building, and bends on the break line wherever it
crosses it.

The polygons and the break line are taken as the program takes them: each
vertex moved onto the nearest surveyed point.

usage: constraints_reader_test.py DTM_BATCH EXAMPLE_DIR
"""
import math
import pathlib
import shutil
import subprocess
import sys
import tempfile

import ezdxf

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "e2e"))
from oracles import crossing, inside, on_boundary, read_points, read_polylines, snapped  # noqa: E402

batch, example = sys.argv[1:3]
failures = []
TOLERANCE = 1e-4  # metres


def check(what, ok, detail=""):
    print(("ok: " if ok else "FAILED: ") + what + ("" if ok else " " + detail))
    if not ok:
        failures.append(what)


with tempfile.TemporaryDirectory() as work:
    shutil.copytree(example, work, dirs_exist_ok=True)
    # Polylines (line 17 = 0), no labels, the window's other defaults.
    with open(f"{work}/dtm.cfg", "w", newline="", encoding="cp1252") as cfg:
        cfg.write("\r\n".join(["Triangulacao", "252", "5", "Curvas_Mestras", "32", "1",
                               "Curvas_Auxiliares", "42", "500000", "5", "2mm", "0", "0", "0",
                               "1", "1", "0", "4"]) + "\r\n")
    run = subprocess.run([batch, "--folder", work, "--quiet"], capture_output=True, text=True)
    check("the example with its constraints is drawn", run.returncode == 0, run.stdout + run.stderr)

    points = read_points(f"{work}/dtm.dat")
    limit = snapped(read_polylines(f"{work}/dtm.arr")[0], points)
    building = snapped(read_polylines(f"{work}/dtm.exc")[0], points)
    stream = snapped(read_polylines(f"{work}/dtm.obg")[0], points)

    doc = ezdxf.readfile(f"{work}/dtm.dxf")
    contours = [[(x, y) for x, y, *_ in e.get_points()] for e in doc.modelspace().query("LWPOLYLINE")]
    check("contours are drawn", len(contours) > 50, str(len(contours)))
    vertices = [v for c in contours for v in c]

    outside = [v for v in vertices if not inside(limit, *v) and not on_boundary(limit, *v)]
    check("no contour runs outside the limit", not outside, f"{len(outside)} vertices, e.g. {outside[:3]}")
    covered = [v for v in vertices if inside(building, *v) and not on_boundary(building, *v)]
    check("no contour runs inside the building", not covered, f"{len(covered)} vertices, e.g. {covered[:3]}")

    crossings = bends = 0
    for contour in contours:
        for p, q in zip(contour, contour[1:]):
            for a, b in zip(stream, stream[1:]):
                at = crossing(p, q, a, b)
                # A contour vertex on the break line is computed on it only to
                # rounding: a crossing that close to an end is that vertex.
                if at is not None and min(math.dist(at, p), math.dist(at, q)) > TOLERANCE:
                    crossings += 1
        for v in contour:
            if on_boundary(stream, *v):
                bends += 1
    check("contours meet the stream's break line", bends > 10, str(bends))
    check("no contour crosses the break line between two of its vertices", crossings == 0,
          f"{crossings} crossings")

print(f"{len(failures)} failed")
sys.exit(1 if failures else 0)
