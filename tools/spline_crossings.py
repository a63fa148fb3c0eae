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
            return [(points[0].x, points[0].y)] if points else []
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
    return [tuple(p) for p in points]


def crossings(curves):
    """curves: list of (level index, points). Returns (within, between):
    pieces of one level or of neighbouring levels that cross inside both,
    farther than TOUCHING from every end of the two pieces."""
    p1, p2, level, curve = [], [], [], []
    for c, (lv, pts) in enumerate(curves):
        a = np.asarray(pts, dtype=float)
        if len(a) < 2:
            continue
        p1.append(a[:-1])
        p2.append(a[1:])
        level.append(np.full(len(a) - 1, lv))
        curve.append(np.full(len(a) - 1, c))
    if not p1:
        return 0, 0
    p1, p2 = np.concatenate(p1), np.concatenate(p2)
    level, curve = np.concatenate(level), np.concatenate(curve)
    lo, hi = np.minimum(p1, p2), np.maximum(p1, p2)
    cell = max(float(np.percentile(np.max(hi - lo, axis=1), 90)) * 2, 1e-3)
    origin = lo.min(axis=0)
    c0 = np.floor((lo - origin) / cell).astype(np.int64)
    c1 = np.floor((hi - origin) / cell).astype(np.int64)
    keys, owners = [], []
    small = ((c1 - c0) <= 1).all(axis=1)
    for dx in (0, 1):
        for dy in (0, 1):
            ok = small & (c0[:, 0] + dx <= c1[:, 0]) & (c0[:, 1] + dy <= c1[:, 1])
            idx = np.nonzero(ok)[0]
            keys.append((c0[idx, 0] + dx) * (1 << 32) + (c0[idx, 1] + dy))
            owners.append(idx)
    for k in np.nonzero(~small)[0]:  # the few long pieces, cell by cell
        gx, gy = np.meshgrid(np.arange(c0[k, 0], c1[k, 0] + 1), np.arange(c0[k, 1], c1[k, 1] + 1))
        keys.append((gx.ravel() * (1 << 32) + gy.ravel()).astype(np.int64))
        owners.append(np.full(gx.size, k))
    keys, owners = np.concatenate(keys), np.concatenate(owners)
    order = np.argsort(keys, kind="stable")
    keys, owners = keys[order], owners[order]
    starts = np.flatnonzero(np.r_[True, keys[1:] != keys[:-1]])
    ends = np.r_[starts[1:], len(keys)]
    pairs = set()
    for s, e in zip(starts, ends):
        if e - s < 2:
            continue
        m = owners[s:e]
        i, j = np.triu_indices(len(m), 1)
        a, b = m[i], m[j]
        near = np.abs(level[a] - level[b]) <= 1
        a, b = a[near], b[near]
        if len(a) == 0:
            continue
        A1, A2, B1, B2 = p1[a], p2[a], p1[b], p2[b]

        def orient(u, v, w):
            return np.sign((v[:, 0] - u[:, 0]) * (w[:, 1] - u[:, 1]) -
                           (v[:, 1] - u[:, 1]) * (w[:, 0] - u[:, 0]))

        hit = (orient(A1, A2, B1) * orient(A1, A2, B2) < 0) & (orient(B1, B2, A1) * orient(B1, B2, A2) < 0)
        for k in np.nonzero(hit)[0]:
            x, y = int(a[k]), int(b[k])
            key = (min(x, y), max(x, y))
            if key in pairs:
                continue
            r, q = A2[k] - A1[k], B2[k] - B1[k]
            den = r[0] * q[1] - r[1] * q[0]
            if den == 0:
                continue
            t = ((B1[k][0] - A1[k][0]) * q[1] - (B1[k][1] - A1[k][1]) * q[0]) / den
            at = A1[k] + t * r
            if min(np.hypot(*(at - e)) for e in (A1[k], A2[k], B1[k], B2[k])) < TOUCHING:
                continue
            pairs.add(key)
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
