#!/usr/bin/env python3
"""Counts where contour splines cross when drawn as a CAD draws them.

Each SPLINE of a drawing is drawn as a CAD draws it: control-point splines as
the B-spline of their degree, knots and control points; fit-point splines as
the cubic that ezdxf's fit_points_to_cad_cv builds through the fit points; the
curves are evaluated by SciPy. Contours the program wrote as polylines count
as they are. The evaluated
curves are flattened finely and every pair of pieces is tested, within a level
(a curve against itself and the level's other curves) and between neighbouring
levels. The elevation of a curve is the one its extended data carries.

usage: spline_crossings.py DRAWING.dxf [...]   (the Debian python3, with python3-ezdxf)
Prints one line per drawing: "<file>: within N, between M, curves C".
"""
import math
import sys
import ezdxf
import numpy as np
from scipy import interpolate
from ezdxf.math import BSpline, Vec3, fit_points_to_cad_cv

SEGMENTS_PER_SPAN = 16  # as the program tests them
TOUCHING = 1e-6  # a meeting this close to a piece's end is a touch


def elevation_of(entity):
    if not entity.has_xdata("CURVAS"):
        return None
    for code, value in entity.get_xdata("CURVAS"):
        if code == 1000 and value != "MESTRA":
            return float(value)
    return None


def end_directions(points):
    """The five-point end directions; they reduce to (3 q1 - q2) / 2 and its
    mirror, which also holds where ezdxf would divide 0 by 0 on straight runs."""
    if len(points) < 3:
        d = points[-1] - points[0]
        return d, d
    q1, q2 = points[1] - points[0], points[2] - points[1]
    qa, qb = points[-1] - points[-2], points[-2] - points[-3]
    start, end = q1 * 1.5 - q2 * 0.5, qa * 1.5 - qb * 0.5
    # Steps in a row with a ratio of three cancel out: the end step instead.
    return (q1 if start.is_null else start), (qa if end.is_null else end)


def flattened(spline):
    if spline.control_point_count():
        curve = BSpline(spline.control_points, order=spline.dxf.degree + 1, knots=spline.knots)
    else:
        points = []
        for p in Vec3.list(spline.fit_points):
            if not points or p.vec2 != points[-1].vec2:
                points.append(Vec3(p.x, p.y))
        if len(points) < 2:
            return np.asarray([(points[0].x, points[0].y)] if points else [], dtype=float)
        curve = fit_points_to_cad_cv(points, tangents=end_directions(points))
    # Evaluated by SciPy, a third implementation, at the parameters the
    # program tests: every knot interval in equal steps.
    knots = np.asarray(curve.knots(), dtype=float)
    control = np.asarray([(p.x, p.y) for p in curve.control_points], dtype=float)
    steps = [knots[:1]]
    for a, b in zip(knots, knots[1:]):
        if b > a:
            steps.append(a + (b - a) * np.arange(1, SEGMENTS_PER_SPAN + 1) / SEGMENTS_PER_SPAN)
    u = np.concatenate(steps)
    points = interpolate.BSpline(knots, control, curve.degree)(u)
    return points


def crossings(curves):
    """curves: list of (level index, points). Returns (within, between):
    pieces of one level or of neighbouring levels that cross inside both,
    farther than TOUCHING from every end of the two pieces."""
    p1, p2, level = [], [], []
    for lv, pts in curves:
        a = np.asarray(pts, dtype=float)
        if len(a) < 2:
            continue
        p1.append(a[:-1])
        p2.append(a[1:])
        level.append(np.full(len(a) - 1, lv))
    if not p1:
        return 0, 0
    p1, p2 = np.concatenate(p1), np.concatenate(p2)
    level = np.concatenate(level)
    lo, hi = np.minimum(p1, p2), np.maximum(p1, p2)
    # Cells of twice the median piece: contours of steep ground run closer
    # than their longer pieces, and larger cells would pair every neighbour.
    cell = max(float(np.median(np.max(hi - lo, axis=1))) * 2, 1e-3)
    origin = lo.min(axis=0)
    c0 = np.floor((lo - origin) / cell).astype(np.int64)
    c1 = np.floor((hi - origin) / cell).astype(np.int64)
    # Every cell each piece's box touches.
    nx, ny = c1[:, 0] - c0[:, 0] + 1, c1[:, 1] - c0[:, 1] + 1
    count = nx * ny
    owners = np.repeat(np.arange(len(p1)), count)
    j = np.arange(len(owners)) - np.repeat(np.cumsum(count) - count, count)
    keys = (c0[owners, 0] + j // ny[owners]) * (1 << 32) + (c0[owners, 1] + j % ny[owners])
    order = np.argsort(keys, kind="stable")
    keys, owners = keys[order], owners[order]
    # Every pair of pieces sharing a cell: members d apart in the sorted keys,
    # for each d up to the fullest cell.
    starts = np.flatnonzero(np.r_[True, keys[1:] != keys[:-1]])
    group_end = np.repeat(np.r_[starts[1:], len(keys)], np.diff(np.r_[starts, len(keys)]))
    a_parts, b_parts = [], []
    same = np.arange(len(keys))
    d = 1
    while True:
        same = same[same + d < group_end[same]]
        if len(same) == 0:
            break
        a, b = owners[same], owners[same + d]
        # Only pieces of one level or neighbouring ones whose boxes overlap.
        keep = ((np.abs(level[a] - level[b]) <= 1) & (lo[a] <= hi[b]).all(axis=1) &
                (lo[b] <= hi[a]).all(axis=1))
        a_parts.append(np.minimum(a[keep], b[keep]))
        b_parts.append(np.maximum(a[keep], b[keep]))
        d += 1
    if not a_parts:
        return 0, 0
    a, b = np.concatenate(a_parts), np.concatenate(b_parts)
    pair_keys = np.unique(a * len(p1) + b)
    a, b = pair_keys // len(p1), pair_keys % len(p1)
    A1, A2, B1, B2 = p1[a], p2[a], p1[b], p2[b]

    def orient(u, v, w):
        return np.sign((v[:, 0] - u[:, 0]) * (w[:, 1] - u[:, 1]) -
                       (v[:, 1] - u[:, 1]) * (w[:, 0] - u[:, 0]))

    hit = (orient(A1, A2, B1) * orient(A1, A2, B2) < 0) & (orient(B1, B2, A1) * orient(B1, B2, A2) < 0)
    pairs = set()
    for k in np.nonzero(hit)[0]:
        r, q = A2[k] - A1[k], B2[k] - B1[k]
        den = r[0] * q[1] - r[1] * q[0]
        if den == 0:
            continue
        t = ((B1[k][0] - A1[k][0]) * q[1] - (B1[k][1] - A1[k][1]) * q[0]) / den
        at = A1[k] + t * r
        if min(np.hypot(*(at - e)) for e in (A1[k], A2[k], B1[k], B2[k])) < TOUCHING:
            continue
        pairs.add((int(a[k]), int(b[k])))
    within = sum(1 for x, y in pairs if level[x] == level[y])
    return within, len(pairs) - within


def count_drawing(path):
    """(within, between, curves) of the contours of one drawing."""
    doc = ezdxf.readfile(path)
    found = []
    for entity in doc.modelspace().query("SPLINE LWPOLYLINE"):
        z = elevation_of(entity)
        if z is None:
            continue
        if entity.dxftype() == "SPLINE":
            found.append((z, flattened(entity)))
        else:  # a curve the program wrote as traced
            found.append((z, [(p[0], p[1]) for p in entity.get_points("xy")]))
    levels = {z: i for i, z in enumerate(sorted({z for z, _ in found}))}
    curves = [(levels[z], pts) for z, pts in found]
    within, between = crossings(curves)
    return within, between, len(curves)


def main():
    for path in sys.argv[1:]:
        within, between, curves = count_drawing(path)
        print(f"{path}: within {within}, between {between}, curves {curves}")

if __name__ == "__main__":
    main()
