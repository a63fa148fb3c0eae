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
import shutil
import subprocess
import sys
import tempfile

import ezdxf

batch, example = sys.argv[1:3]
failures = []
TOLERANCE = 1e-4  # metres


def check(what, ok, detail=""):
    print(("ok: " if ok else "FAILED: ") + what + ("" if ok else " " + detail))
    if not ok:
        failures.append(what)


def read_points(path):
    values = open(path, encoding="cp1252").read().split()[2:]
    triples = [tuple(float(v) for v in values[i:i + 3]) for i in range(0, len(values) - 2, 3)]
    return [(e, n) for e, n, z in triples if z != 0]


def read_polylines(path):
    values = [line.strip() for line in open(path, encoding="cp1252") if line.strip()]
    polylines, k = [], 0
    while k < len(values):
        n = int(values[k])
        polylines.append([(float(values[k + 1 + 2 * i]), float(values[k + 2 + 2 * i])) for i in range(n)])
        k += 1 + 2 * n
    return polylines


def snapped(vertices, points):
    return [min(points, key=lambda p: (p[0] - x) ** 2 + (p[1] - y) ** 2) for x, y in vertices]


def inside(polygon, x, y):
    hit = False
    for (xa, ya), (xb, yb) in zip(polygon, polygon[1:]):
        if (ya > y) != (yb > y) and x < (y - ya) / (yb - ya) * (xb - xa) + xa:
            hit = not hit
    return hit


def on_boundary(polygon, x, y):
    for (xa, ya), (xb, yb) in zip(polygon, polygon[1:]):
        length = math.hypot(xb - xa, yb - ya)
        if length == 0:
            continue
        cross = ((xb - xa) * (y - ya) - (x - xa) * (yb - ya)) / length
        along = ((x - xa) * (xb - xa) + (y - ya) * (yb - ya)) / length
        if abs(cross) < TOLERANCE and -TOLERANCE <= along <= length + TOLERANCE:
            return True
    return False


def crossing(p, q, a, b):
    """The point where segment p-q properly crosses segment a-b, or None."""
    d = (q[0] - p[0]) * (b[1] - a[1]) - (q[1] - p[1]) * (b[0] - a[0])
    if d == 0:
        return None
    t = ((a[0] - p[0]) * (b[1] - a[1]) - (a[1] - p[1]) * (b[0] - a[0])) / d
    u = ((a[0] - p[0]) * (q[1] - p[1]) - (a[1] - p[1]) * (q[0] - p[0])) / d
    if 0 < t < 1 and 0 < u < 1:
        return (p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1]))
    return None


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
