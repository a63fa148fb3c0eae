#!/usr/bin/env python3
"""Counts where contour splines cross when drawn as a CAD draws them.

Each SPLINE of a drawing is evaluated by ezdxf: control-point splines as the
B-spline of their degree, knots and control points; fit-point splines as the
cubic that fit_points_to_cad_cv builds through the fit points. The evaluated
curves are flattened finely and every pair of pieces is tested, within a level
(a curve against itself and the level's other curves) and between neighbouring
levels. The elevation of a curve is the one its extended data carries.

usage: spline_crossings.py DRAWING.dxf [...]   (the Debian python3, with python3-ezdxf)
Prints one line per drawing: "<file>: within N, between M, curves C".
"""
import sys
from collections import defaultdict

import ezdxf
from ezdxf.math import BSpline, fit_points_to_cad_cv

SEGMENTS_PER_SPAN = 8


def elevation_of(entity):
    if not entity.has_xdata("CURVAS"):
        return None
    for code, value in entity.get_xdata("CURVAS"):
        if code == 1000 and value != "MESTRA":
            return float(value)
    return None


def flattened(spline):
    if spline.dxf.n_control_points and spline.control_point_count():
        curve = BSpline(spline.control_points, order=spline.dxf.degree + 1, knots=spline.knots)
        spans = max(1, len(spline.control_points) - spline.dxf.degree)
    else:
        curve = fit_points_to_cad_cv(spline.fit_points, estimate="5-p")
        spans = max(1, len(spline.fit_points) - 1)
    return [(p.x, p.y) for p in curve.approximate(spans * SEGMENTS_PER_SPAN)]


def orientation(a, b, c):
    v = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
    return (v > 0) - (v < 0)


def proper_crossing(p1, p2, q1, q2):
    """The pieces cross at a point inside both (touching ends do not count)."""
    o1, o2 = orientation(p1, p2, q1), orientation(p1, p2, q2)
    o3, o4 = orientation(q1, q2, p1), orientation(q1, q2, p2)
    return o1 * o2 < 0 and o3 * o4 < 0


def crossings(curves, cell):
    """curves: list of (level index, points). Returns (within, between)."""
    grid = defaultdict(list)
    pieces = []
    for c, (level, pts) in enumerate(curves):
        closed = pts[0] == pts[-1]
        for i in range(len(pts) - 1):
            a, b = pts[i], pts[i + 1]
            k = len(pieces)
            pieces.append((c, level, i, a, b, closed, len(pts) - 1))
            x0, x1 = sorted((a[0], b[0]))
            y0, y1 = sorted((a[1], b[1]))
            for gx in range(int(x0 // cell), int(x1 // cell) + 1):
                for gy in range(int(y0 // cell), int(y1 // cell) + 1):
                    grid[(gx, gy)].append(k)
    seen = set()
    within = between = 0
    for members in grid.values():
        for ia in range(len(members)):
            for ib in range(ia + 1, len(members)):
                ka, kb = members[ia], members[ib]
                if (ka, kb) in seen:
                    continue
                seen.add((ka, kb))
                ca, la, ia_, a1, a2, closed, n = pieces[ka]
                cb, lb, ib_, b1, b2, _, _ = pieces[kb]
                if abs(la - lb) > 1:
                    continue
                if ca == cb and (abs(ia_ - ib_) <= 1 or (closed and {ia_, ib_} == {0, n - 1})):
                    continue
                if proper_crossing(a1, a2, b1, b2):
                    if la == lb:
                        within += 1
                    else:
                        between += 1
    return within, between


def main():
    for path in sys.argv[1:]:
        doc = ezdxf.readfile(path)
        found = []
        for spline in doc.modelspace().query("SPLINE"):
            z = elevation_of(spline)
            if z is not None:
                found.append((z, flattened(spline)))
        levels = {z: i for i, z in enumerate(sorted({z for z, _ in found}))}
        curves = [(levels[z], pts) for z, pts in found]
        xs = [p[0] for _, pts in curves for p in pts]
        ys = [p[1] for _, pts in curves for p in pts]
        total = sum(len(pts) for _, pts in curves) or 1
        extent = max(max(xs) - min(xs), max(ys) - min(ys)) if xs else 1
        cell = max(extent / (total ** 0.5), 1e-6)
        within, between = crossings(curves, cell)
        print(f"{path}: within {within}, between {between}, curves {len(curves)}")


if __name__ == "__main__":
    main()
