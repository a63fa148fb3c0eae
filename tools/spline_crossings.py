#!/usr/bin/env python3
"""Counts where contour splines cross when drawn as a CAD draws them.

Each SPLINE of a drawing is drawn as a CAD draws it: control-point splines as
the cubic B-spline of their knots and control points; fit-point splines as the
cubic that ezdxf's fit_points_to_cad_cv builds through the fit points; SciPy
evaluates them. Contours the program wrote as polylines count as they are.
The elevation of a curve is the one its extended data carries.

The curves are judged as they are, not at samples. Every knot interval of
non-zero length (a span) is one cubic in Bezier form; a span is halved until
each piece lies within DELTA of its chord (every Bezier point of the piece
within DELTA of it, so the whole piece is), but only where a piece of another
curve, or of the same one, comes near: pieces whose control-point boxes do
not overlap cannot meet. Two curves cross where two chords cross properly,
within a level (a curve against itself and the level's other curves) and
between neighbouring levels. A meeting within RHO of a point both curves pass
through as knot points (a saddle both run through, a shared end, the closing
point, the joint of two spans of one curve) is a touch, not a crossing; two
polylines meet exactly, with no such allowance.

usage: spline_crossings.py [--where] DRAWING.dxf [...]   (the Debian python3, with python3-ezdxf)
Prints one line per drawing: "<file>: within N, between M, curves C"; with
--where one line per crossing instead: "<file>: X Y within Z" or
"<file>: X Y between Z1 and Z2".
"""
import sys
from fractions import Fraction

import ezdxf
import numpy as np
from ezdxf.math import Vec3, fit_points_to_cad_cv
from scipy import interpolate, spatial

DELTA = 1e-6  # metres: a piece this close to its chord is drawn as the chord
RHO = 1e-4  # metres: a meeting this close to a point both curves pass through is a touch
SAME_POINT = 1e-6  # metres: knot points of two curves this close are one point
SLACK = 1e-9  # metres: rounding allowed for in telling pieces apart
DEEPEST = 60  # halvings of a span; a cubic is flat long before
BATCH = 200_000  # pairs of pieces refined at once, to bound the memory
BIG_BOX = 4096  # grid cells a box may cover before it is paired by brute force

# Shewchuk's bound on the rounding of a 2D orientation determinant.
ORIENT_BOUND = (3.0 + 16.0 * 2.0 ** -53) * 2.0 ** -53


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


# --- The curves as cubic spans --------------------------------------------

def bezier_spans(knots, control):
    """(spans, knot points) of a clamped cubic B-spline: the Bezier points of
    every knot interval of non-zero length, and the curve at its knots.
    SciPy evaluates the curve at each span's ends and thirds; the cubic
    through those four values is the span (what blossoming gives, by a third
    evaluator). Consecutive spans share their end exactly."""
    t = np.asarray(knots, dtype=float)
    c = np.asarray(control, dtype=float)
    if len(t) != len(c) + 4:
        raise ValueError(f"{len(t)} knots for {len(c)} control points of a cubic")
    u = np.unique(t[3:len(c) + 1])
    if len(u) < 2:
        return np.empty((0, 4, 2)), c[:1]
    a, h = u[:-1], np.diff(u)
    curve = interpolate.BSpline(t, c, 3)
    at_knots = curve(u)
    thirds = curve(np.concatenate([a + h / 3, a + 2 * h / 3]))
    b0, b3 = at_knots[:-1], at_knots[1:]
    f1, f2 = thirds[:len(a)], thirds[len(a):]
    # f(1/3) = (8 b0 + 12 b1 + 6 b2 + b3) / 27 and its mirror, solved for b1, b2.
    r1, r2 = 27 * f1 - 8 * b0 - b3, 27 * f2 - b0 - 8 * b3
    spans = np.stack([b0, (2 * r1 - r2) / 18, (2 * r2 - r1) / 18, b3], axis=1)
    return spans, at_knots


def polyline_spans(points):
    """A polyline's segments as straight cubics, its vertices as knot points."""
    p = np.asarray(points, dtype=float)
    if len(p) < 2:
        return np.empty((0, 4, 2)), p
    d = p[1:] - p[:-1]
    return np.stack([p[:-1], p[:-1] + d / 3, p[:-1] + 2 * d / 3, p[1:]], axis=1), p


def fit_point_spans(points):
    """The interpolating cubic a CAD draws through the fit points."""
    kept = []
    for p in points:
        if not kept or p.vec2 != kept[-1].vec2:
            kept.append(Vec3(p.x, p.y))
    if len(kept) < 2:
        return np.empty((0, 4, 2)), np.asarray([(p.x, p.y) for p in kept], dtype=float)
    cad = fit_points_to_cad_cv(kept, tangents=end_directions(kept))
    return bezier_spans(cad.knots(), [(p.x, p.y) for p in cad.control_points])


class Drawing:
    """The contours of one drawing, moved next to the origin (the curves are
    the same in any position; survey coordinates would cost precision):
    spans (S, 4, 2) of all curves in order, span_curve and span_index (which
    curve, which of its spans); knots (K, 2) with knot_curve and knot_index
    (knot j of a curve joins its spans j - 1 and j); per curve its
    elevation, its level index and whether it is a polyline."""

    def __init__(self, path):
        doc = ezdxf.readfile(path)
        found = []
        for entity in doc.modelspace().query("SPLINE LWPOLYLINE"):
            z = elevation_of(entity)
            if z is None:
                continue
            if entity.dxftype() == "LWPOLYLINE":  # a curve the program wrote as traced
                points = [(p[0], p[1]) for p in entity.get_points("xy")]
                if entity.closed and points and points[0] != points[-1]:
                    points.append(points[0])
                found.append((z, "polyline", points))
            elif entity.control_point_count():
                if entity.dxf.degree != 3:
                    raise ValueError(f"{path}: spline {entity.dxf.handle} is not a cubic")
                found.append((z, "control", ([(p[0], p[1]) for p in entity.control_points],
                                             list(entity.knots))))
            else:
                found.append((z, "fit", [(p[0], p[1]) for p in entity.fit_points]))
        self.count = len(found)
        self.elevation = np.asarray([z for z, _, _ in found], dtype=float)
        corners = [xy for _, kind, data in found
                   for xy in (data[0] if kind == "control" else data)]
        self.origin = origin = np.floor(np.min(corners, axis=0)) if corners else np.zeros(2)
        levels = {z: i for i, z in enumerate(sorted({z for z, _, _ in found}))}
        spans, knots = [], []
        self.level = np.asarray([levels[z] for z, _, _ in found], dtype=np.int64)
        self.polyline = np.asarray([kind == "polyline" for _, kind, _ in found], dtype=bool)
        for z, kind, data in found:
            if kind == "polyline":
                s, k = polyline_spans(np.asarray(data, dtype=float) - origin)
            elif kind == "control":
                s, k = bezier_spans(data[1], np.asarray(data[0], dtype=float) - origin)
            else:
                s, k = fit_point_spans([Vec3(x - origin[0], y - origin[1]) for x, y in data])
            spans.append(s)
            knots.append(k)
        counts = np.asarray([len(s) for s in spans], dtype=np.int64)
        kcounts = np.asarray([len(k) for k in knots], dtype=np.int64)
        self.spans = np.concatenate(spans) if spans else np.empty((0, 4, 2))
        self.span_curve = np.repeat(np.arange(len(found)), counts)
        self.span_index = np.arange(len(self.spans)) - np.repeat(np.cumsum(counts) - counts, counts)
        self.knots = np.concatenate(knots) if knots else np.empty((0, 2))
        self.knot_curve = np.repeat(np.arange(len(found)), kcounts)
        self.knot_index = np.arange(len(self.knots)) - np.repeat(np.cumsum(kcounts) - kcounts,
                                                                 kcounts)


# --- Which spans may meet ---------------------------------------------------

def overlapping(lo, hi, ids):
    """Pairs (i < j) of ids whose boxes [lo, hi] overlap. Boxes go into the
    cells of a grid; a pair is taken in the one cell holding the corner of
    where the two overlap, so no pair comes twice. A box over very many cells
    (a long straight traced run) is tested against all instead."""
    if len(ids) < 2:
        return np.empty(0, np.int64), np.empty(0, np.int64)
    blo, bhi = lo[ids], hi[ids]
    cell = max(float(np.median(np.max(bhi - blo, axis=1))) * 2, 1e-3)
    origin = blo.min(axis=0)
    c0 = np.floor((blo - origin) / cell).astype(np.int64)
    c1 = np.floor((bhi - origin) / cell).astype(np.int64)
    nx, ny = c1[:, 0] - c0[:, 0] + 1, c1[:, 1] - c0[:, 1] + 1
    big = nx * ny > BIG_BOX
    a_parts, b_parts = [np.empty(0, np.int64)], [np.empty(0, np.int64)]
    for k in np.flatnonzero(big):
        others = np.arange(len(ids))
        others = others[(others != k) & ((others > k) | ~big[others])]
        meet = others[(blo[others] <= bhi[k]).all(axis=1) & (blo[k] <= bhi[others]).all(axis=1)]
        a_parts.append(np.full(len(meet), k))
        b_parts.append(meet)
    small = np.flatnonzero(~big)
    count = (nx * ny)[small]
    owners = np.repeat(small, count)
    j = np.arange(len(owners)) - np.repeat(np.cumsum(count) - count, count)
    cx = c0[owners, 0] + j // ny[owners]
    cy = c0[owners, 1] + j % ny[owners]
    keys = cx * (1 << 32) + cy
    order = np.argsort(keys, kind="stable")
    keys, owners, cx, cy = keys[order], owners[order], cx[order], cy[order]
    starts = np.flatnonzero(np.r_[True, keys[1:] != keys[:-1]])
    group_end = np.repeat(np.r_[starts[1:], len(keys)], np.diff(np.r_[starts, len(keys)]))
    same = np.arange(len(keys))
    d = 1
    while True:
        same = same[same + d < group_end[same]]
        if len(same) == 0:
            break
        a, b = owners[same], owners[same + d]
        corner = np.floor((np.maximum(blo[a], blo[b]) - origin) / cell).astype(np.int64)
        keep = ((blo[a] <= bhi[b]).all(axis=1) & (blo[b] <= bhi[a]).all(axis=1) &
                (corner[:, 0] == cx[same]) & (corner[:, 1] == cy[same]))
        a_parts.append(a[keep])
        b_parts.append(b[keep])
        d += 1
    a, b = np.concatenate(a_parts), np.concatenate(b_parts)
    a, b = ids[a], ids[b]
    return np.minimum(a, b), np.maximum(a, b)


def span_pairs(drawing):
    """Batches of pairs (i <= j) of spans to follow: every two spans of one
    level or of neighbouring levels whose boxes overlap, and every curved
    span with itself (a loop). Taken a level at a time: a level with itself
    and with the next, so the grid only holds curves that may cross."""
    spans = drawing.spans
    lo, hi = spans.min(axis=1), spans.max(axis=1)
    level = drawing.level[drawing.span_curve]
    order = np.argsort(level, kind="stable")
    bounds = np.searchsorted(level[order], np.arange(level.max() + 3 if len(level) else 0))
    curved = np.flatnonzero(~drawing.polyline[drawing.span_curve])
    yield curved, curved
    for lv in range(len(bounds) - 2):
        ids = order[bounds[lv]:bounds[lv + 2]]
        a, b = overlapping(lo, hi, ids)
        keep = (level[a] == lv) | (level[b] == lv)
        yield a[keep], b[keep]


# --- Following pairs of pieces down to their chords -------------------------

def halves(p):
    """De Casteljau at the middle: the Bezier points of both halves."""
    p01, p12, p23 = (p[:, 0] + p[:, 1]) / 2, (p[:, 1] + p[:, 2]) / 2, (p[:, 2] + p[:, 3]) / 2
    p012, p123 = (p01 + p12) / 2, (p12 + p23) / 2
    mid = (p012 + p123) / 2
    return (np.stack([p[:, 0], p01, p012, mid], axis=1),
            np.stack([mid, p123, p23, p[:, 3]], axis=1))


def deviation(p):
    """How far the piece may stray from its chord: the farthest of its Bezier
    points (the piece lies in their hull, within that of the chord)."""
    d = p[:, 3] - p[:, 0]
    dd = (d * d).sum(axis=1)
    v = p[:, 1:3] - p[:, None, 0]
    t = np.einsum("nij,nj->ni", v, d) / np.where(dd > 0, dd, 1)[:, None]
    t = np.clip(np.where(dd[:, None] > 0, t, 0), 0, 1)
    off = v - t[:, :, None] * d[:, None, :]
    return np.sqrt((off * off).sum(axis=2).max(axis=1))


def to_segment(x, a, b):
    """Distance of points x from segments ab."""
    d = b - a
    dd = (d * d).sum(axis=1)
    t = np.clip(((x - a) * d).sum(axis=1) / np.where(dd > 0, dd, 1), 0, 1)
    off = x - a - t[:, None] * d
    return np.sqrt((off * off).sum(axis=1))


def chord_gap(p, q):
    """Distance between the chords of p and q, 0 where they meet (decided in
    floating point: a slip there only keeps a pair, or finds it by a distance
    as small as the slip)."""
    a1, a2, b1, b2 = p[:, 0], p[:, 3], q[:, 0], q[:, 3]

    def turn(u, v, w):
        return np.sign((v[:, 0] - u[:, 0]) * (w[:, 1] - u[:, 1]) -
                       (v[:, 1] - u[:, 1]) * (w[:, 0] - u[:, 0]))

    meet = ((turn(a1, a2, b1) * turn(a1, a2, b2) <= 0) &
            (turn(b1, b2, a1) * turn(b1, b2, a2) <= 0))
    gap = np.minimum(np.minimum(to_segment(a1, b1, b2), to_segment(a2, b1, b2)),
                     np.minimum(to_segment(b1, a1, a2), to_segment(b2, a1, a2)))
    return np.where(meet, 0.0, gap)


def advancing(p, d):
    """The piece moves strictly forward along d all the way (its hodograph,
    the steps between its Bezier points, never points back)."""
    steps = np.diff(p, axis=1)
    along = np.einsum("nij,nj->ni", steps, d)
    size = np.sqrt((steps * steps).sum(axis=2) * (d * d).sum(axis=1)[:, None])
    forward = along > 1e-12 * size
    return (forward | (size == 0)).all(axis=1) & forward.any(axis=1)


def boxes_meet(p, q):
    return ((p.min(axis=1) <= q.max(axis=1)) & (q.min(axis=1) <= p.max(axis=1))).all(axis=1)


def orientation(a, b, c):
    """Exact sign of the turn a -> b -> c: floating point where Shewchuk's
    bound decides it, rational arithmetic where it does not."""
    left = (a[:, 0] - c[:, 0]) * (b[:, 1] - c[:, 1])
    right = (a[:, 1] - c[:, 1]) * (b[:, 0] - c[:, 0])
    det = left - right
    sign = np.sign(det).astype(np.int64)
    for k in np.flatnonzero(np.abs(det) <= ORIENT_BOUND * (np.abs(left) + np.abs(right))):
        ax, ay, bx, by, cx, cy = (Fraction(float(v)) for v in
                                  (a[k, 0], a[k, 1], b[k, 0], b[k, 1], c[k, 0], c[k, 1]))
        exact = (ax - cx) * (by - cy) - (ay - cy) * (bx - cx)
        sign[k] = (exact > 0) - (exact < 0)
    return sign


class Pairs:
    """Pairs of pieces: Bezier points p and q, their spans i and j, and the
    part [p0, p1] of span i (q0, q1 of span j) each covers. Where both belong
    to one curve, p comes first along it; `same` marks a piece with itself."""

    fields = ("p", "q", "i", "j", "p0", "p1", "q0", "q1", "same")

    def __init__(self, **values):
        for name in self.fields:
            setattr(self, name, values[name])

    def take(self, mask):
        return Pairs(**{name: getattr(self, name)[mask] for name in self.fields})

    @staticmethod
    def join(parts):
        return Pairs(**{name: np.concatenate([getattr(x, name) for x in parts])
                        for name in Pairs.fields})


def split(pairs, flat_p, flat_q):
    """The pairs of halves of what is not yet flat, where their boxes meet."""
    parts = []
    own = pairs.take(pairs.same)
    if len(own.i):  # a piece with itself: both halves with themselves and each other
        left, right = halves(own.p)
        mid = (own.p0 + own.p1) / 2
        for p, q, p0, p1, q0, q1, same in ((left, left, own.p0, mid, own.p0, mid, True),
                                           (left, right, own.p0, mid, mid, own.p1, False),
                                           (right, right, mid, own.p1, mid, own.p1, True)):
            parts.append(Pairs(p=p, q=q, i=own.i, j=own.j, p0=p0, p1=p1, q0=q0, q1=q1,
                               same=np.full(len(own.i), same)))
    two = ~pairs.same
    for cut_p, cut_q in ((True, False), (False, True), (True, True)):
        sel = pairs.take(two & (~flat_p == cut_p) & (~flat_q == cut_q))
        if not len(sel.i):
            continue
        mp, mq = (sel.p0 + sel.p1) / 2, (sel.q0 + sel.q1) / 2
        ps = list(zip(halves(sel.p), ((sel.p0, mp), (mp, sel.p1)))) if cut_p else \
            [(sel.p, (sel.p0, sel.p1))]
        qs = list(zip(halves(sel.q), ((sel.q0, mq), (mq, sel.q1)))) if cut_q else \
            [(sel.q, (sel.q0, sel.q1))]
        for p, (p0, p1) in ps:
            for q, (q0, q1) in qs:
                meet = boxes_meet(p, q)
                parts.append(Pairs(p=p[meet], q=q[meet], i=sel.i[meet], j=sel.j[meet],
                                   p0=p0[meet], p1=p1[meet], q0=q0[meet], q1=q1[meet],
                                   same=np.zeros(int(meet.sum()), dtype=bool)))
    return Pairs.join(parts) if parts else None


def chord_crossings(drawing, i, j):
    """The crossings of chords found by following the span pairs (i, j):
    rows (span i, span j, start and end of both chords)."""
    spans = drawing.spans
    curve = drawing.span_curve
    pairs = Pairs(p=spans[i], q=spans[j], i=i, j=j, p0=np.zeros(len(i)), p1=np.ones(len(i)),
                  q0=np.zeros(len(i)), q1=np.ones(len(i)), same=i == j)
    found = []
    for _ in range(DEEPEST):
        if pairs is None or not len(pairs.i):
            return found
        off_p = deviation(pairs.p)
        off_q = np.where(pairs.same, off_p, deviation(pairs.q))
        flat_p, flat_q = off_p <= DELTA, off_q <= DELTA
        one_curve = curve[pairs.i] == curve[pairs.j]
        # Pieces that follow on along one curve share their joint exactly.
        joined = one_curve & ~pairs.same & (
            ((pairs.i == pairs.j) & (pairs.p1 == pairs.q0)) |
            ((pairs.j == pairs.i + 1) & (pairs.p1 == 1) & (pairs.q0 == 0)))
        done = pairs.same & (flat_p | advancing(pairs.p, pairs.p[:, 3] - pairs.p[:, 0]))
        # Two pieces in a row that together move forward along one direction
        # cannot meet but at their joint; nor can their chords.
        forward = pairs.q[:, 3] - pairs.p[:, 0]
        done |= joined & ((flat_p & flat_q) |
                          (advancing(pairs.p, forward) & advancing(pairs.q, forward)))
        # Pieces farther apart than they may stray from their chords cannot
        # meet, nor can the chords of any of their parts.
        done |= ~pairs.same & ~joined & (chord_gap(pairs.p, pairs.q) > off_p + off_q + SLACK)
        leaf = ~done & ~pairs.same & ~joined & flat_p & flat_q
        if leaf.any():
            p, q = pairs.p[leaf], pairs.q[leaf]
            a1, a2, b1, b2 = p[:, 0], p[:, 3], q[:, 0], q[:, 3]
            cross = ((orientation(a1, a2, b1) * orientation(a1, a2, b2) < 0) &
                     (orientation(b1, b2, a1) * orientation(b1, b2, a2) < 0))
            if cross.any():
                found.append(np.column_stack([pairs.i[leaf][cross], pairs.j[leaf][cross],
                                              a1[cross], a2[cross], b1[cross], b2[cross]]))
        rest = ~done & ~leaf
        pairs = split(pairs.take(rest), flat_p[rest], flat_q[rest])
    raise RuntimeError("a piece of a span still not flat after %d halvings" % DEEPEST)


# --- Touches ----------------------------------------------------------------

def in_touch_zone(drawing, tree, i, j, at):
    """Whether a meeting of spans i and j at `at` lies within RHO of a point
    both curves pass through: a knot point of each, the two within SAME_POINT
    (for one curve two distinct knots, or the joint of the two spans)."""
    ca, cb = drawing.span_curve[i], drawing.span_curve[j]
    if drawing.polyline[ca] and drawing.polyline[cb]:
        return False
    sa, sb = drawing.span_index[i], drawing.span_index[j]
    for k in tree.query_ball_point(at, RHO):
        if drawing.knot_curve[k] not in (ca, cb):
            continue
        other = cb if drawing.knot_curve[k] == ca else ca
        for m in tree.query_ball_point(drawing.knots[k], SAME_POINT):
            if drawing.knot_curve[m] != other:
                continue
            if ca != cb or m != k:
                return True
            joint = drawing.knot_index[k]
            if {sa, sb} <= {joint - 1, joint}:
                return True
    return False


def crossings(drawing):
    """Every crossing of the drawing's contours: (span, span, point), the
    point in the drawing's coordinates."""
    if not len(drawing.spans):
        return
    tree = spatial.cKDTree(drawing.knots)
    batch_i, batch_j, held = [], [], 0

    def judge(i, j):
        for found in chord_crossings(drawing, i, j):
            for row in found:
                si, sj = int(row[0]), int(row[1])
                a1, a2, b1, b2 = row[2:4], row[4:6], row[6:8], row[8:10]
                r, s = a2 - a1, b2 - b1
                t = ((b1[0] - a1[0]) * s[1] - (b1[1] - a1[1]) * s[0]) / (r[0] * s[1] - r[1] * s[0])
                if not in_touch_zone(drawing, tree, si, sj, a1 + t * r):
                    yield si, sj, a1 + t * r + drawing.origin

    for i, j in span_pairs(drawing):
        batch_i.append(i)
        batch_j.append(j)
        held += len(i)
        if held >= BATCH:
            yield from judge(np.concatenate(batch_i), np.concatenate(batch_j))
            batch_i, batch_j, held = [], [], 0
    if held:
        yield from judge(np.concatenate(batch_i), np.concatenate(batch_j))


def count_drawing(path):
    """(within, between, curves) of the contours of one drawing."""
    drawing = Drawing(path)
    level = drawing.level[drawing.span_curve]
    same = [level[i] == level[j] for i, j, _ in crossings(drawing)]
    return sum(same), len(same) - sum(same), drawing.count


def main():
    where = "--where" in sys.argv[1:]
    for path in (a for a in sys.argv[1:] if a != "--where"):
        if not where:
            within, between, curves = count_drawing(path)
            print(f"{path}: within {within}, between {between}, curves {curves}")
            continue
        drawing = Drawing(path)
        for i, j, (x, y) in crossings(drawing):
            za, zb = drawing.elevation[drawing.span_curve[[i, j]]]
            levels = f"within {za:g}" if za == zb else f"between {za:g} and {zb:g}"
            print(f"{path}: {x:.6f} {y:.6f} {levels}")


if __name__ == "__main__":
    main()
