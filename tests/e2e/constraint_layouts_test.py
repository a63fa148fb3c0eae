#!/usr/bin/env python3
"""Break lines, the limit and exclusion areas on many generated layouts, each
drawn by dtm-batch --check and held to an oracle of its own.

The oracle reads the suite folder as the program does and moves every vertex
of the break lines, the limit and the exclusion areas onto the nearest point
of dtm.dat (plain distance, the first of equally near points wins). Against
those snapped constraints the drawing must show:

- no face whose inside a constraint segment runs through;
- no face (by its incentre) and no contour vertex outside a closed limit or
  inside an exclusion area;
- no flat face;
- no two contours crossing, running over each other, or of different levels
  meeting;
- a run that exits 0, leaves "1" in dtm.esp and passes its own checks.

A layout whose self-check passes while the oracle finds a fault is the worst
kind, and is reported as such. Every failing layout keeps its suite folder, in
a temporary folder the summary names. The layouts keep their off-point
vertices a millimetre from any tie between two nearest points, so which of
two equally near points the program takes is never at stake.

usage: constraint_layouts_test.py DTM_BATCH [--seeds N] [--first S] [--seed S]
                                  [--kind KIND] [--jobs J]
--seeds N runs seeds S .. S + N - 1 (S from --first, default 0); --seed S runs
that one layout and keeps its folder; --kind keeps, of those seeds, the ones of
that kind (each seed's kind is fixed: the seed picks it from KINDS).
"""
import argparse
import concurrent.futures
import math
import pathlib
import random
import shutil
import subprocess
import sys
import tempfile
import traceback
from collections import Counter
from dataclasses import dataclass, field

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import oracles  # noqa: E402
from drawings import read_drawing  # noqa: E402

# The program splits a constraint where a point lies within 0.1 mm of it and
# takes an existing point within 1 mm for a crossing, so its chain of edges
# may stray up to 1 mm from the straight snapped segment. A micrometre on top
# absorbs the rounding of the written coordinates.
STRAY = 1e-3 + 1e-6  # metres
# A face is flat below this height (twice its area over its longest side).
# The drawing writes 15 significant digits, so a northing near 7e6 carries up
# to 5e-9 m of rounding and a face the program built on three collinear points
# shows a height of a few 1e-9 m; the program's tolerances (0.1 mm, 1 mm) keep
# the thin faces its constraints make near a millimetre high, and the thinnest
# true face over 2000 layouts stood 1e-5 m high. An area threshold would call
# a long thin face flat and a short flat one sound.
FLAT = 1e-7  # metres
# Contours of different levels closer than this meet.
MEET = oracles.ON_LINE

EAST, NORTH = 500000, 7000000

# dtm.cfg, line by line: faces drawn, polylines as the curves.
SETTINGS = ["Triangulacao", "252", "5", "Curvas_Mestras", "32", "1", "Curvas_Auxiliares", "42", "500000", "5",
            "2mm", "1", "1", "0", "1", "1", "0", "4"]


# Layouts, in local metres; every coordinate is written rounded to millimetres.

@dataclass
class Layout:
    kind: str
    about: str = ""
    points: list = field(default_factory=list)  # (x, y, z)
    lines: list = field(default_factory=list)  # polylines [(x, y)]
    limit: list = None  # closed polygon [(x, y)], first vertex repeated
    areas: list = field(default_factory=list)  # closed polygons
    area_end: list = None  # a record of fewer than 3 vertices after the areas
    origin: tuple = (EAST, NORTH)


def mm(v):
    return round(v, 3)


class Builder:
    """A survey and its constraints, drawn up with one random source."""

    def __init__(self, rng, kind):
        self.rng = rng
        self.layout = Layout(kind, origin=(EAST + rng.randint(-3000, 3000), NORTH + rng.randint(-3000, 3000)))
        self.xy = []  # the points in plan
        self.taken = set()
        self.spacing = 1.0  # the typical distance between neighbouring points

    # Points.

    def terrain(self, width, height):
        """Elevations of 800 to 900 m: a tilted plane, two bumps and a ripple,
        a few metres of relief whatever the layout's size, so contours exist."""
        rng = self.rng
        base, relief, turn = rng.uniform(800, 880), rng.uniform(3, 12), rng.uniform(0, 2 * math.pi)
        size = max(width, height)
        bumps = [(rng.uniform(0, width), rng.uniform(0, height), rng.uniform(0.15, 0.5) * size,
                  rng.uniform(-0.6, 0.6) * relief) for _ in range(2)]
        wave = rng.uniform(0, 0.05) * relief

        def z(x, y):
            v = base + relief * (x * math.cos(turn) + y * math.sin(turn)) / size
            v += sum(h * math.exp(-((x - cx) ** 2 + (y - cy) ** 2) / r ** 2) for cx, cy, r, h in bumps)
            return v + wave * math.sin(7 * x / size) * math.cos(5 * y / size)
        return z

    def add_points(self, xys, z):
        for x, y in xys:
            x, y = mm(x), mm(y)
            key = (round(x * 1000), round(y * 1000))
            if key in self.taken:
                continue
            self.taken.add(key)
            self.xy.append((x, y))
            self.layout.points.append((x, y, mm(z(x, y))))

    def grid(self, spacing, nx, ny, jitter=0.0):
        rng = self.rng
        self.spacing = spacing
        z = self.terrain((nx - 1) * spacing, (ny - 1) * spacing)
        self.add_points([(i * spacing + rng.uniform(-jitter, jitter) * spacing,
                          j * spacing + rng.uniform(-jitter, jitter) * spacing)
                         for j in range(ny) for i in range(nx)], z)
        return [[(mm(i * spacing), mm(j * spacing)) for j in range(ny)] for i in range(nx)]

    def scatter(self, n, width, height):
        rng = self.rng
        z = self.terrain(width, height)
        self.add_points([(rng.uniform(0, width), rng.uniform(0, height)) for _ in range(n)], z)
        self.spacing = math.sqrt(width * height / n)

    def any_points(self):
        """A grid, a jittered grid or scattered points, at one of the spacings."""
        rng = self.rng
        how = rng.choice(("grid", "jittered", "scattered"))
        spacing = rng.choice((0.1, 0.3, 0.7, 1.1, 2.3))
        nx, ny = rng.randint(6, 12), rng.randint(6, 12)
        if how == "scattered":
            self.scatter(nx * ny, (nx - 1) * spacing, (ny - 1) * spacing)
        else:
            self.grid(spacing, nx, ny, jitter=0.3 if how == "jittered" else 0.0)
        return f"{how} points, {len(self.xy)}, about {spacing} m apart"

    def box(self):
        xs, ys = [p[0] for p in self.xy], [p[1] for p in self.xy]
        return min(xs), min(ys), max(xs), max(ys)

    # Vertices.

    def nearest(self, x, y):
        return min(range(len(self.xy)), key=lambda i: (self.xy[i][0] - x) ** 2 + (self.xy[i][1] - y) ** 2)

    def vertex(self, x, y):
        """A vertex off the points, moved a little until one point is nearer than
        any other by a millimetre: which of two equally near points the program
        takes is a tie the layouts leave alone."""
        for _ in range(100):
            x, y = mm(x), mm(y)
            d = sorted(math.hypot(px - x, py - y) for px, py in self.xy)[:2]
            if d[0] == 0 or d[1] - d[0] > 2e-3:
                return (x, y)
            step = max(0.005, 0.05 * self.spacing)
            x += self.rng.uniform(-step, step)
            y += self.rng.uniform(-step, step)
        return (x, y)

    def near(self, p, share=0.3):
        """A vertex within share of the spacing of p (not on it)."""
        turn, r = self.rng.uniform(0, 2 * math.pi), self.rng.uniform(0.05, share) * self.spacing
        return self.vertex(p[0] + r * math.cos(turn), p[1] + r * math.sin(turn))

    def anywhere(self, spill=0.2):
        x0, y0, x1, y1 = self.box()
        w, h = x1 - x0, y1 - y0
        return self.vertex(self.rng.uniform(x0 - spill * w, x1 + spill * w),
                           self.rng.uniform(y0 - spill * h, y1 + spill * h))

    def far(self):
        """A vertex several widths away from the survey."""
        x0, y0, x1, y1 = self.box()
        size = max(x1 - x0, y1 - y0)
        turn, r = self.rng.uniform(0, 2 * math.pi), self.rng.uniform(1.5, 4) * size
        return self.vertex((x0 + x1) / 2 + r * math.cos(turn), (y0 + y1) / 2 + r * math.sin(turn))

    def point(self):
        return self.xy[self.rng.randrange(len(self.xy))]

    def snap(self, polyline):
        out = []
        for x, y in polyline:
            p = self.xy[self.nearest(x, y)]
            if not out or out[-1] != p:
                out.append(p)
        return out

    # Polygons.

    def polygon_ok(self, polygon, least=0.02):
        """The snapped polygon is simple and holds at least `least` of the box."""
        ring = self.snap(polygon)
        if len(ring) < 4 or ring[0] != ring[-1]:
            return False
        ring = ring[:-1]
        if len(set(ring)) != len(ring):
            return False
        x0, y0, x1, y1 = self.box()
        if abs(area(ring + ring[:1])) < least * (x1 - x0) * (y1 - y0):
            return False
        n = len(ring)
        pts = [(round(x * 1000), round(y * 1000)) for x, y in ring]  # exact in integers
        sides = [(pts[i], pts[(i + 1) % n]) for i in range(n)]
        for i in range(n):
            for j in range(i + 1, n):
                if j == i + 1 or (i == 0 and j == n - 1):
                    # Neighbours share a vertex only: no folding back over each other.
                    (a, b), (c, d) = (sides[i], sides[j]) if j == i + 1 else (sides[j], sides[i])
                    if orient(a, b, d) == 0 and (d[0] - b[0]) * (a[0] - b[0]) + (d[1] - b[1]) * (a[1] - b[1]) > 0:
                        return False
                elif segments_meet(*sides[i], *sides[j]):
                    return False
        return True

    def room_left(self):
        """The share of the survey's box inside the limit and outside every
        area, on a 20 x 20 sample: a run must keep some surface."""
        x0, y0, x1, y1 = self.box()
        limit = self.snap(self.layout.limit) if self.layout.limit else None
        areas = [self.snap(a) for a in self.layout.areas]
        kept = 0
        for i in range(20):
            for j in range(20):
                x, y = x0 + (i + 0.5) / 20 * (x1 - x0), y0 + (j + 0.5) / 20 * (y1 - y0)
                kept += (limit is None or oracles.inside(limit, x, y)) and \
                    not any(oracles.inside(a, x, y) for a in areas)
        return kept / 400

    def star(self, centre, low, high, corners):
        rng = self.rng
        turns = sorted(rng.uniform(0, 2 * math.pi) for _ in range(corners))
        ring = [self.vertex(centre[0] + r * math.cos(t), centre[1] + r * math.sin(t))
                for t in turns for r in (rng.uniform(low, high),)]
        return ring + ring[:1]

    def try_polygon(self, make, least=0.02, attempts=30):
        for _ in range(attempts):
            polygon = make()
            if self.polygon_ok(polygon, least):
                return polygon
        return None

    def random_limit(self):
        rng = self.rng
        x0, y0, x1, y1 = self.box()
        centre, size = ((x0 + x1) / 2, (y0 + y1) / 2), max(x1 - x0, y1 - y0)
        how = rng.choice(("star", "far", "on points", "mixed"))
        if how == "star":
            return self.try_polygon(lambda: self.star(centre, 0.25 * size, 0.6 * size, rng.randint(3, 9)), 0.15)
        if how == "far":  # every vertex far out: the snapped limit runs over the outer points
            return self.try_polygon(lambda: self.star(centre, 1.5 * size, 3 * size, rng.randint(3, 8)), 0.15)

        def on_points():
            ring = self.star(centre, 0.25 * size, 0.65 * size, rng.randint(4, 9))[:-1]
            ring = [self.xy[self.nearest(*v)] if how == "on points" or rng.random() < 0.5 else v for v in ring]
            return ring + ring[:1]
        return self.try_polygon(on_points, 0.15)

    def random_area(self):
        rng = self.rng
        x0, y0, x1, y1 = self.box()
        size = max(x1 - x0, y1 - y0)
        centre = (rng.uniform(x0, x1), rng.uniform(y0, y1))
        how = rng.choice(("star", "L", "U", "far corner"))
        if how in ("L", "U"):
            return self.try_polygon(lambda: self.bent(how, (rng.uniform(x0, x1), rng.uniform(y0, y1)),
                                                      rng.uniform(0.2, 0.45) * size, rng.random() < 0.5), 0.01)
        if how == "far corner":  # one vertex far from any point
            return self.try_polygon(lambda: self.with_far_vertex(self.star(centre, 0.1 * size, 0.3 * size, 4)), 0.01)
        return self.try_polygon(lambda: self.star(centre, 0.08 * size, 0.3 * size, rng.randint(3, 8)), 0.01)

    def with_far_vertex(self, ring):
        ring = ring[:-1]
        ring[self.rng.randrange(len(ring))] = self.far()
        return ring + ring[:1]

    def bent(self, shape, corner, size, on_points):
        """An L or a U of the given size from its lower left corner, turned by
        a right angle or not; on_points puts the vertices on survey points,
        otherwise each is near one or anywhere around it."""
        rng = self.rng
        a, b = size, size * rng.uniform(0.35, 0.6)
        if shape == "L":
            outline = [(0, 0), (a, 0), (a, b), (b, b), (b, a), (0, a)]
        else:
            c = (a - b) / 2
            outline = [(0, 0), (a, 0), (a, a), (a - c, a), (a - c, b), (c, b), (c, a), (0, a)]
        turn = rng.choice((0, 1, 2, 3)) * math.pi / 2
        ring = []
        for u, v in outline:
            x = corner[0] + u * math.cos(turn) - v * math.sin(turn)
            y = corner[1] + u * math.sin(turn) + v * math.cos(turn)
            p = self.xy[self.nearest(x, y)]
            ring.append(p if on_points or rng.random() < 0.4 else self.near(p, 0.35) if rng.random() < 0.7
                        else self.vertex(x, y))
        return ring + ring[:1]

    # Break lines.

    def corners(self):
        """Snapped vertices of the limit and the areas, the points lines run through."""
        found = []
        for polygon in ([self.layout.limit] if self.layout.limit else []) + self.layout.areas:
            found += self.snap(polygon)[:-1]
        return found

    def random_line(self):
        rng = self.rng
        how = rng.choice(("across", "across", "along the border", "through a corner", "far ends", "touching",
                          "doubling back", "zigzag", "crossing itself", "out of an area"))
        if how == "across":
            return [self.anywhere() for _ in range(rng.randint(2, 4))]
        if how == "along the border":
            ring = self.snap(self.layout.limit)[:-1] if self.layout.limit and rng.random() < 0.6 else hull(self.xy)
            k, n = rng.randrange(len(ring)), rng.randint(2, min(4, len(ring)))
            return [ring[(k + i) % len(ring)] for i in range(n)]
        if how == "through a corner":
            corners = self.corners() or hull(self.xy)
            c = rng.choice(corners)
            a = self.anywhere()
            if rng.random() < 0.5:  # the corner as a vertex of the line
                return [a, c, self.anywhere()]
            return [a, self.vertex(2 * c[0] - a[0], 2 * c[1] - a[1])]
        if how == "far ends":
            return [self.far(), self.anywhere(0), self.far()]
        if how == "touching" and self.layout.lines:
            other = self.snap(rng.choice(self.layout.lines))
            if len(other) >= 2:
                k = rng.randrange(len(other) - 1)
                t = rng.uniform(0.2, 0.8)
                touch = (other[k][0] + t * (other[k + 1][0] - other[k][0]),
                         other[k][1] + t * (other[k + 1][1] - other[k][1]))
                end = rng.choice(other) if rng.random() < 0.4 else self.vertex(*touch)
                return [self.anywhere(), end]
        if how == "doubling back":
            a, b = self.point(), self.point()
            if rng.random() < 0.5:
                return [a, b, a]
            t = rng.uniform(0.2, 0.8)
            return [a, b, self.vertex(a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]))]
        if how == "zigzag":  # a straight line and a zigzag crossing it several times
            a, b = self.anywhere(), self.anywhere()
            length = math.dist(a, b) or 1.0
            nx, ny = -(b[1] - a[1]) / length, (b[0] - a[0]) / length
            h = rng.uniform(0.5, 2) * self.spacing
            zig = [self.vertex(a[0] + t * (b[0] - a[0]) + s * h * nx, a[1] + t * (b[1] - a[1]) + s * h * ny)
                   for k in range(rng.randint(3, 7)) for t, s in (((k + 0.5) / 7, 1 - 2 * (k % 2)),)]
            self.layout.lines.append(zig)
            return [a, b]
        if how == "crossing itself":  # a five-pointed star, open
            x0, y0, x1, y1 = self.box()
            c, r = (rng.uniform(x0, x1), rng.uniform(y0, y1)), rng.uniform(0.15, 0.4) * max(x1 - x0, y1 - y0)
            turn = rng.uniform(0, 2 * math.pi)
            return [self.vertex(c[0] + r * math.cos(turn + 4 * math.pi * k / 5),
                                c[1] + r * math.sin(turn + 4 * math.pi * k / 5)) for k in range(rng.randint(4, 6))]
        areas = self.layout.areas
        if areas:  # from inside an area out across its sides
            ring = self.snap(rng.choice(areas))
            inner = (sum(p[0] for p in ring[:-1]) / (len(ring) - 1), sum(p[1] for p in ring[:-1]) / (len(ring) - 1))
            return [self.vertex(*inner), self.anywhere()]
        return [self.anywhere(), self.anywhere()]

    def random_constraints(self, limit_share, areas, lines):
        rng = self.rng
        for _ in range(30):
            self.layout.limit = self.random_limit() if rng.random() < limit_share else None
            self.layout.areas = [a for a in (self.random_area() for _ in range(rng.randint(*areas))) if a]
            if self.room_left() >= 0.15:
                break
        else:
            self.layout.limit, self.layout.areas = None, []
        for _ in range(rng.randint(*lines)):
            self.layout.lines.append(self.random_line())
        if rng.random() < 0.15:  # a one-vertex record adds nothing
            self.layout.lines.append([self.anywhere()])
        if self.layout.areas and rng.random() < 0.3:
            self.layout.area_end = [self.anywhere() for _ in range(rng.randint(1, 2))]


# Plane geometry on exact or local coordinates.

def orient(a, b, c):
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])


def segments_meet(a, b, c, d):
    """True when two segments share any point (integer coordinates: exact)."""
    d1, d2, d3, d4 = orient(c, d, a), orient(c, d, b), orient(a, b, c), orient(a, b, d)
    if ((d1 > 0) != (d2 > 0) and d1 and d2) and ((d3 > 0) != (d4 > 0) and d3 and d4):
        return True
    within = lambda p, q, r: min(p[0], q[0]) <= r[0] <= max(p[0], q[0]) and min(p[1], q[1]) <= r[1] <= max(p[1], q[1])
    return (d1 == 0 and within(c, d, a)) or (d2 == 0 and within(c, d, b)) or \
        (d3 == 0 and within(a, b, c)) or (d4 == 0 and within(a, b, d))


def area(ring):
    """Signed area of a closed ring."""
    return sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(ring, ring[1:])) / 2


def hull(points):
    pts = sorted(set(points))
    if len(pts) < 3:
        return pts
    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and orient(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and orient(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def segment_distance(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length2))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)


def segments_distance(a, b, c, d):
    if oracles.crossing(a, b, c, d) is not None:
        return 0.0
    return min(segment_distance(a, c, d), segment_distance(b, c, d), segment_distance(c, a, b),
               segment_distance(d, a, b))


def boundary_distance(ring, p):
    return min(segment_distance(p, a, b) for a, b in zip(ring, ring[1:]))


def deepest(face, a, b):
    """How far segment a-b gets inside the face (counter-clockwise corners),
    measured from the face's border, and where: (depth, point). Inside a
    triangle the distance to its border is the least of the distances to its
    three side lines, a concave function along the segment: its maximum lies
    at an end or where two of them are equal."""
    terms = []
    for u, v in zip(face, face[1:] + face[:1]):
        length = math.dist(u, v)
        nx, ny = -(v[1] - u[1]) / length, (v[0] - u[0]) / length  # inward
        terms.append(((a[0] - u[0]) * nx + (a[1] - u[1]) * ny, (b[0] - a[0]) * nx + (b[1] - a[1]) * ny))
    ts = [0.0, 1.0]
    for i in range(3):
        for j in range(i + 1, 3):
            if terms[i][1] != terms[j][1]:
                t = (terms[j][0] - terms[i][0]) / (terms[i][1] - terms[j][1])
                if 0 < t < 1:
                    ts.append(t)
    depth, t = max((min(c + s * t for c, s in terms), t) for t in ts)
    return depth, (a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]))


def incentre(a, b, c):
    la, lb, lc = math.dist(b, c), math.dist(c, a), math.dist(a, b)
    s = la + lb + lc
    return ((la * a[0] + lb * b[0] + lc * c[0]) / s, (la * a[1] + lb * b[1] + lc * c[1]) / s)


# The layouts, by kind.

SPACINGS = (0.1, 0.3, 0.7, 1.1, 2.3)


def grid_diagonal(b):
    """A regular grid and a diagonal break line from grid point to grid point:
    every grid point it passes over lies exactly on it."""
    rng = b.rng
    spacing = rng.choice(SPACINGS)
    nx, ny = rng.randint(6, 12), rng.randint(6, 12)
    at = b.grid(spacing, nx, ny)
    steps = [(1, 1), (1, -1), (2, 1), (1, 2), (-1, 2), (3, 1), (2, -3)]
    for n in range(rng.choice((1, 1, 2, 3))):
        for _ in range(50):
            di, dj = rng.choice(steps)
            i, j = rng.randrange(nx), rng.randrange(ny)
            k = 0
            while 0 <= i + (k + 1) * di < nx and 0 <= j + (k + 1) * dj < ny:
                k += 1
            if k >= 2:
                break
        line = [at[i][j], at[i + k * di][j + k * dj]]
        if rng.random() < 0.3:  # a vertex on a grid point half way
            line.insert(1, at[i + k // 2 * di][j + k // 2 * dj])
        if rng.random() < 0.3:  # an end beside its grid point
            line[-1] = b.near(line[-1], 0.3)
        b.layout.lines.append(line)
    if rng.random() < 0.3:
        b.layout.limit = [at[0][0], at[nx - 1][0], at[nx - 1][ny - 1], at[0][ny - 1], at[0][0]]
    return f"grid {nx} x {ny} at {spacing} m, {len(b.layout.lines)} diagonal lines" + \
        (", limit on the outer corners" if b.layout.limit else "")


def limit_corner(b):
    """A rectangular limit on a 1 m grid and break lines through its corners."""
    rng = b.rng
    nx, ny = rng.randint(6, 12), rng.randint(6, 12)
    at = b.grid(1.0, nx, ny)
    i0, j0 = rng.randint(1, nx - 4), rng.randint(1, ny - 4)
    i1, j1 = rng.randint(i0 + 2, nx - 2), rng.randint(j0 + 2, ny - 2)
    corners = [(i0, j0), (i1, j0), (i1, j1), (i0, j1)]
    b.layout.limit = [at[i][j] for i, j in corners + corners[:1]]
    for _ in range(rng.randint(1, 2)):
        ci, cj = rng.choice(corners)
        di, dj = rng.choice(((1, 1), (1, -1), (1, 0), (0, 1), (2, 1), (1, 2)))
        back, ahead = rng.randint(1, 3), rng.randint(1, 3)
        ends = [(ci - back * di, cj - back * dj), (ci + ahead * di, cj + ahead * dj)]
        ends = [(min(max(i, 0), nx - 1), min(max(j, 0), ny - 1)) for i, j in ends]
        if rng.random() < 0.5:  # the line ends on the corner
            ends[1] = (ci, cj)
        line = [at[i][j] for i, j in ends]
        if rng.random() < 0.3:
            line.insert(1, at[ci][cj])
        b.layout.lines.append(line)
    return f"grid {nx} x {ny} at 1 m, limit on grid points ({i0}, {j0})-({i1}, {j1}), {len(b.layout.lines)} lines"


def limit_outer(b):
    """A limit on a grid's outer points: the surface stays as it is."""
    rng = b.rng
    spacing = rng.choice((1.0,) + SPACINGS)
    nx, ny = rng.randint(6, 12), rng.randint(6, 12)
    at = b.grid(spacing, nx, ny)
    if rng.random() < 0.5:
        ring = [at[0][0], at[nx - 1][0], at[nx - 1][ny - 1], at[0][ny - 1]]
    else:  # every outer point a vertex
        ring = [at[i][0] for i in range(nx)] + [at[nx - 1][j] for j in range(1, ny)] + \
               [at[i][ny - 1] for i in range(nx - 2, -1, -1)] + [at[0][j] for j in range(ny - 2, 0, -1)]
    if rng.random() < 0.5:
        ring.reverse()
    b.layout.limit = ring + ring[:1]
    if rng.random() < 0.5:
        b.layout.lines.append(b.random_line())
    return f"grid {nx} x {ny} at {spacing} m, limit on {len(ring)} outer points, {len(b.layout.lines)} lines"


def concave_area(b):
    """An L or U exclusion area on a grid, vertices on points and beside them."""
    rng = b.rng
    spacing = rng.choice(SPACINGS)
    nx, ny = rng.randint(8, 12), rng.randint(8, 12)
    b.grid(spacing, nx, ny, jitter=rng.choice((0.0, 0.0, 0.2)))
    shape = rng.choice(("L", "U"))
    size = rng.uniform(0.4, 0.7) * (min(nx, ny) - 1) * spacing
    area_ = b.try_polygon(lambda: b.bent(shape, (rng.uniform(0.5, 2.5) * spacing, rng.uniform(0.5, 2.5) * spacing),
                                         size, rng.random() < 0.3), 0.02)
    if area_ is None:
        area_ = b.try_polygon(lambda: b.bent(shape, (2 * spacing, 2 * spacing), size, True), 0.01)
    if area_:
        b.layout.areas.append(area_)
    if rng.random() < 0.4:
        b.layout.limit = b.random_limit()
        if b.room_left() < 0.15:
            b.layout.limit = None
    for _ in range(rng.randint(0, 2)):
        b.layout.lines.append(b.random_line())
    return f"{shape} area on a grid {nx} x {ny} at {spacing} m" + (", limit" if b.layout.limit else "") + \
        f", {len(b.layout.lines)} lines"


def jittered_grid(b):
    rng = b.rng
    spacing = rng.choice(SPACINGS)
    nx, ny = rng.randint(6, 12), rng.randint(6, 12)
    b.grid(spacing, nx, ny, jitter=rng.uniform(0.05, 0.35))
    b.random_constraints(0.6, (0, 2), (1, 3))
    return f"jittered grid {nx} x {ny} at {spacing} m, " + summary(b.layout)


def random_points(b):
    rng = b.rng
    width, height = rng.uniform(3, 40), rng.uniform(3, 40)
    b.scatter(rng.randint(30, 150), width, height)
    b.random_constraints(0.6, (0, 2), (1, 3))
    return f"{len(b.xy)} random points over {width:.1f} x {height:.1f} m, " + summary(b.layout)


def crowded(b):
    """Many constraints at once: lines across the limit's and the areas' sides,
    along the border, through corners, from far away, touching, doubling back,
    crossing each other and themselves."""
    points = b.any_points()
    b.random_constraints(0.75, (1, 3), (2, 6))
    return f"{points}, " + summary(b.layout)


def unconstrained(b):
    return b.any_points() + ", no constraints"


def summary(layout):
    return f"{'a limit' if layout.limit else 'no limit'}, {len(layout.areas)} areas, {len(layout.lines)} lines"


# kind: (maker, share of the seeds)
KINDS = {
    "grid diagonal": (grid_diagonal, 5),
    "limit corner": (limit_corner, 2),
    "limit on outer points": (limit_outer, 2),
    "concave area": (concave_area, 3),
    "jittered grid": (jittered_grid, 3),
    "random points": (random_points, 3),
    "crowded": (crowded, 6),
    "unconstrained": (unconstrained, 1),
}
SCHEDULE = [kind for turn in range(max(s for _, s in KINDS.values()))
            for kind, (_, share) in KINDS.items() if turn < share]


def kind_of(seed):
    return SCHEDULE[seed % len(SCHEDULE)]


def make_layout(seed):
    kind = kind_of(seed)
    b = Builder(random.Random(seed), kind)
    b.layout.about = KINDS[kind][0](b)
    return b.layout


def write_suite(layout, folder):
    e0, n0 = layout.origin
    text = lambda rows: ("\r\n".join(rows) + "\r\n").encode("cp1252")
    east = lambda x: f"{e0 + x:.3f}"
    north = lambda y: f"{n0 + y:.3f}"
    record = lambda polyline: [str(len(polyline))] + [v for x, y in polyline for v in (east(x), north(y))]
    (folder / "dtm.dat").write_bytes(text(["15", "1000"] + [f"{east(x)} {north(y)} {z:.3f}"
                                                              for x, y, z in layout.points]))
    (folder / "dtm.cfg").write_bytes(text(SETTINGS))
    if layout.lines:
        (folder / "dtm.obg").write_bytes(text([v for line in layout.lines for v in record(line)]))
    if layout.limit:
        (folder / "dtm.arr").write_bytes(text(record(layout.limit)))
    if layout.areas:
        rows = [v for a in layout.areas for v in record(a)]
        if layout.area_end is not None:
            rows += record(layout.area_end)
        (folder / "dtm.exc").write_bytes(text(rows))


# The oracle: the suite folder as the program reads it, the drawing it wrote.

def read_values(path):
    return [line.strip() for line in open(path, encoding="cp1252") if line.strip()]


def read_limit(path):
    """dtm.arr: a count line, then vertex pairs to the end of the file."""
    values = read_values(path)[1:]
    return [(float(values[i]), float(values[i + 1])) for i in range(0, len(values) - 1, 2)]


def read_areas(path):
    """dtm.exc: records like dtm.obg; one of fewer than 3 vertices ends the list."""
    areas = []
    for polygon in oracles.read_polylines(path):
        if len(polygon) < 3:
            break
        areas.append(polygon)
    return areas


@dataclass
class Constraints:
    lines: list  # snapped polylines, local coordinates
    limit: list  # snapped closed ring, or None
    areas: list


def snapped_constraints(folder, local):
    points = oracles.read_points(folder / "dtm.dat")

    def take(polyline):
        out = []
        for p in oracles.snapped(polyline, points):
            p = local(p)
            if not out or out[-1] != p:
                out.append(p)
        return out
    lines = [take(p) for p in oracles.read_polylines(folder / "dtm.obg")] if (folder / "dtm.obg").exists() else []
    limit = None
    if (folder / "dtm.arr").exists():
        vertices = read_limit(folder / "dtm.arr")
        if len(vertices) >= 4 and vertices[0] == vertices[-1]:
            limit = take(vertices)
        else:  # an open limit trims nothing the oracle can tell, but its sides are constraints
            lines.append(take(vertices))
    areas = [take(a) for a in read_areas(folder / "dtm.exc")] if (folder / "dtm.exc").exists() else []
    return Constraints(lines, limit, areas)


def find_faults(folder):
    """What the oracle holds against the drawing: [(check, detail)]."""
    drawing = read_drawing(str(folder / "dtm.dxf"))
    faces_abs = [f.corners for f in drawing.faces]
    points = oracles.read_points(folder / "dtm.dat")
    ox, oy = round(points[0][0], -3), round(points[0][1], -3)
    local = lambda p: (p[0] - ox, p[1] - oy)
    where = lambda p: f"({p[0] + ox:.4f}, {p[1] + oy:.4f})"
    c = snapped_constraints(folder, local)
    faults = []
    if not faces_abs:
        return [("no faces", "the drawing holds no face")]

    faces = []
    for corners in faces_abs:
        a, b, t = (local(p[:2]) for p in corners[:3])
        twice = orient(a, b, t)
        longest = max(math.dist(a, b), math.dist(b, t), math.dist(t, a))
        if longest == 0 or abs(twice) / longest < FLAT:
            faults.append(("flat face", f"{where(a)} {where(b)} {where(t)}: height "
                                        f"{abs(twice) / longest if longest else 0:.2e} m"))
            continue
        faces.append([a, b, t] if twice > 0 else [a, t, b])

    kinds = (("break line", c.lines), ("limit side", [c.limit] if c.limit else []), ("area side", c.areas))
    segments = [(name, p, q) for name, polylines in kinds for polyline in polylines
                for p, q in zip(polyline, polyline[1:])]
    longest = max((math.dist(u, v) for f in faces for u, v in zip(f, f[1:] + f[:1])), default=0)
    grid = oracles.Grid(max(longest, 1e-3))
    for k, f in enumerate(faces):
        grid.add(k, min(p[0] for p in f), min(p[1] for p in f), max(p[0] for p in f), max(p[1] for p in f))
    for name, p, q in segments:
        for k in grid.near(min(p[0], q[0]), min(p[1], q[1]), max(p[0], q[0]), max(p[1], q[1])):
            depth, at = deepest(faces[k], p, q)
            if depth > STRAY:
                faults.append(("segment through a face",
                               f"{name} {where(p)}-{where(q)} runs {depth * 1000:.1f} mm inside the face "
                               f"{' '.join(map(where, faces[k]))} at {where(at)}"))

    curves = [cv for cv in drawing.curves if cv.level is not None]
    vertices = [(cv.level, local(p)) for cv in curves for p in cv.points]
    centres = [(f, incentre(*f)) for f in faces]
    if c.limit:
        for f, m in centres:
            if not oracles.inside(c.limit, *m) and boundary_distance(c.limit, m) > STRAY:
                faults.append(("face outside the limit", f"incentre {where(m)} of {' '.join(map(where, f))}"))
        for level, v in vertices:
            if not oracles.inside(c.limit, *v) and boundary_distance(c.limit, v) > STRAY:
                faults.append(("contour outside the limit", f"level {level:g} at {where(v)}"))
    for ring in c.areas:
        for f, m in centres:
            if oracles.inside(ring, *m) and boundary_distance(ring, m) > STRAY:
                faults.append(("face inside an area", f"incentre {where(m)} of {' '.join(map(where, f))}"))
        for level, v in vertices:
            if oracles.inside(ring, *v) and boundary_distance(ring, v) > STRAY:
                faults.append(("contour inside an area", f"level {level:g} at {where(v)}"))

    polylines = [(cv.level, cv.points) for cv in curves]
    for a, b, at in oracles.contour_crossings(polylines):
        faults.append(("contours cross", f"levels {a:g} and {b:g} at ({at[0]:.4f}, {at[1]:.4f})"))
    for a, b, at in levels_meeting([(level, [local(p) for p in points]) for level, points in polylines]):
        faults.append(("contours of different levels meet", f"levels {a:g} and {b:g} at {where(at)}"))
    return faults


def levels_meeting(curves):
    """Pieces of contours of different levels that come within MEET of each other."""
    pieces = [(p, q, level) for level, points in curves for p, q in zip(points, points[1:]) if p != q]
    if not pieces:
        return []
    lengths = sorted(math.dist(p, q) for p, q, _ in pieces)
    grid = oracles.Grid(max(2 * lengths[len(lengths) // 2], 1e-3))
    for k, (p, q, _) in enumerate(pieces):
        grid.add(k, min(p[0], q[0]) - MEET, min(p[1], q[1]) - MEET, max(p[0], q[0]) + MEET, max(p[1], q[1]) + MEET)
    found, seen = [], set()
    for members in grid.cells.values():
        for m, i in enumerate(members):
            for j in members[m + 1:]:
                (p, q, a), (r, s, b) = pieces[i], pieces[j]
                if a == b or (i, j) in seen:
                    continue
                seen.add((i, j))
                if segments_distance(p, q, r, s) <= MEET:
                    found.append((a, b, p))
    return found


# Running the layouts.

@dataclass
class Outcome:
    seed: int
    kind: str
    about: str
    verdict: str  # "passed", "check failed", "oracle only", "run failed"
    faults: list  # (check, detail)
    folder: str = ""


VERDICTS = {"check failed": "program check failed", "oracle only": "program check passed but oracle found a fault",
            "run failed": "the run failed"}


def run_layout(seed, base, keep):
    layout = make_layout(seed)
    folder = pathlib.Path(base) / f"{seed:05d}-{layout.kind.replace(' ', '-')}"
    folder.mkdir()
    write_suite(layout, folder)
    faults = []
    try:
        run = subprocess.run([BATCH, "--folder", str(folder), "--quiet", "--check"], capture_output=True, text=True,
                             timeout=120)
        said = run.stdout + run.stderr
        failed = [line for line in said.splitlines() if "FALHOU" in line]
        esp = (folder / "dtm.esp").read_bytes() if (folder / "dtm.esp").exists() else b"(none)"
        if run.returncode == 3 or failed:
            verdict = "check failed"
            faults += [("self-check", line) for line in failed] or [("self-check", f"exit {run.returncode}")]
        elif run.returncode != 0 or esp != b"1":
            verdict = "run failed"
            faults.append(("run", f"exit {run.returncode}, dtm.esp {esp!r}: " + " | ".join(said.splitlines()[-3:])))
        else:
            verdict = "passed"
        if run.returncode in (0, 3) and (folder / "dtm.dxf").exists():
            found = find_faults(folder)
            faults += found
            if found and verdict == "passed":
                verdict = "oracle only"
    except Exception:  # one broken layout must not stop the others
        verdict = "run failed"
        faults.append(("exception", traceback.format_exc()[-800:]))
    if verdict == "passed" and not keep:
        shutil.rmtree(folder)
    return Outcome(seed, layout.kind, layout.about, verdict, faults, str(folder))


def planted_faults():
    """The oracle's geometry on small cases whose answer is plain: each
    returns what the oracle says and what it must say."""
    square = [(0, 0), (4, 0), (4, 4), (0, 4), (0, 0)]
    face = [(0, 0), (2, 0), (0, 2)]
    cases = [
        ("a segment through a face's middle", deepest(face, (-1, 0.5), (3, 0.5))[0] > STRAY, True),
        ("a segment along a face's side", deepest(face, (-1, 0), (3, 0))[0] > STRAY, False),
        ("a segment from a corner across the face", deepest(face, (0, 0), (1, 1))[0] > STRAY, True),
        ("a segment through a corner only", deepest(face, (1, -1), (-1, 1))[0] > STRAY, False),
        ("a segment through a corner and across", deepest(face, (2, 2), (-2, -2))[0] > STRAY, True),
        ("a segment across a corner 1 mm from it", deepest(face, (1.999, -1), (1.999, 1))[0] > STRAY, False),
        ("a segment across a corner 1 cm from it", deepest(face, (1.99, -1), (1.99, 1))[0] > STRAY, True),
        ("a segment ending inside", deepest(face, (-1, 0.5), (0.5, 0.5))[0] > STRAY, True),
        ("a segment beside the face", deepest(face, (3, 0), (0, 3))[0] > STRAY, False),
        ("the incentre of a right triangle", math.dist(incentre(*face), (2 - math.sqrt(2),) * 2) < 1e-12, True),
        ("a point outside the limit", not oracles.inside(square, 5, 2) and boundary_distance(square, (5, 2)) > STRAY,
         True),
        ("a point on the limit's side", not oracles.inside(square, 4, 2) and boundary_distance(square, (4, 2)) > STRAY,
         False),
        ("two levels touching", bool(levels_meeting([(1.0, [(0, 0), (1, 1)]), (2.0, [(1, 1), (2, 0)])])), True),
        ("two levels apart", bool(levels_meeting([(1.0, [(0, 0), (1, 1)]), (2.0, [(1, 1.001), (2, 0)])])), False),
        ("a simple snapped polygon", simple_ring([(0, 0), (4, 0), (4, 4), (0, 4)]), True),
        ("a polygon folding back", simple_ring([(0, 0), (4, 0), (2, 0), (2, 3)]), False),
        ("a bow tie", simple_ring([(0, 0), (4, 4), (4, 0), (0, 4)]), False),
    ]
    return [f"{what}: the oracle says {said}" for what, said, wanted in cases if said != wanted]


def simple_ring(ring):
    b = Builder(random.Random(0), "")
    b.xy = [(0, 0), (4, 0), (4, 4), (0, 4), (2, 0), (2, 3)]
    return b.polygon_ok(ring + ring[:1], 0)


def main():
    global BATCH
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("batch")
    parser.add_argument("--seeds", type=int, default=400)
    parser.add_argument("--first", type=int, default=0)
    parser.add_argument("--seed", type=int)
    parser.add_argument("--kind", choices=list(KINDS))
    parser.add_argument("--jobs", type=int, default=2)
    args = parser.parse_args()
    BATCH = args.batch

    wrong = planted_faults()
    for line in wrong:
        print("FAILED: the oracle on a planted case, " + line)
    if args.seed is not None:
        seeds = [args.seed]
    else:
        seeds = [s for s in range(args.first, args.first + args.seeds) if args.kind in (None, kind_of(s))]
    base = tempfile.mkdtemp(prefix="constraint_layouts_")
    keep = args.seed is not None
    tally = Counter()
    found = Counter()
    failing = []
    with concurrent.futures.ProcessPoolExecutor(max(1, args.jobs), initializer=set_batch,
                                                initargs=(BATCH,)) as pool:
        for o in pool.map(run_layout, seeds, [base] * len(seeds), [keep] * len(seeds), chunksize=4):
            tally[o.kind, o.verdict] += 1
            if o.verdict == "passed":
                continue
            failing.append(o)
            for check in {check for check, _ in o.faults}:
                found[o.kind, check] += 1
            print(f"FAILED seed {o.seed} ({o.kind}: {o.about}): {VERDICTS[o.verdict]}")
            by_check = Counter(check for check, _ in o.faults)
            shown = Counter()
            for check, detail in o.faults:
                shown[check] += 1
                if shown[check] <= 3:
                    print(f"   {check}: {detail}")
                elif shown[check] == 4:
                    print(f"   {check}: ... {by_check[check]} in all")
            print(f"   folder: {o.folder}")
    print()
    print(f"{'kind':24}{'layouts':>9}{'passed':>8}{'check failed':>14}{'oracle only':>13}{'run failed':>12}")
    for kind in KINDS:
        row = [tally[kind, v] for v in ("passed", "check failed", "oracle only", "run failed")]
        if sum(row):
            print(f"{kind:24}{sum(row):9}{row[0]:8}{row[1]:14}{row[2]:13}{row[3]:12}")
    if found:
        print("\nlayouts with each finding:")
        for check in sorted({c for _, c in found}):
            per_kind = ", ".join(f"{kind} {found[kind, check]}" for kind in KINDS if found[kind, check])
            print(f"   {check}: {sum(n for (_, c), n in found.items() if c == check)} ({per_kind})")
    worst = [o.seed for o in failing if o.verdict == "oracle only"]
    if worst:
        print(f"\n{VERDICTS['oracle only']}, seeds: {' '.join(map(str, worst[:40]))}"
              + (f" ... {len(worst)} in all" if len(worst) > 40 else ""))
    print(f"\n{len(seeds) - len(failing)} of {len(seeds)} layouts pass")
    if failing or keep:
        print(f"suite folders kept in {base}")
    else:
        shutil.rmtree(base)
    return 1 if failing or wrong else 0


BATCH = None


def set_batch(batch):
    global BATCH
    BATCH = batch


if __name__ == "__main__":
    sys.exit(main())
