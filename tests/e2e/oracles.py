"""Independent checks of what dtm-batch draws, computed from the exchange files
and from the drawing's own faces, never from the program's numbers.

Coordinates are absolute (easting, northing) as the files hold them; where a
computation needs precision it works relative to a nearby round origin.
"""
import bisect
import math
from collections import defaultdict

ON_LINE = 1e-6  # metres: a point this close to a line lies on it
LEVEL = 1e-3  # metres of elevation: a contour vertex is at its level within this
# The tracer takes an edge as crossed up to 0.1 % beyond either end (a level
# a hair above a corner); such a vertex lies on the edge's prolongation.
EDGE_OVERSHOOT = 0.0011
CHAINING = 1e-3  # metres: curve pieces whose ends meet within this are joined


# The suite's exchange files.

def read_points(path):
    """The surveyed points of dtm.dat that take part in the surface (elevation not 0)."""
    return [(e, n) for e, n, z in read_exchange_points(path) if z != 0]


def read_exchange_points(path):
    values = open(path, encoding="cp1252").read().split()[2:]
    return [tuple(float(v) for v in values[i:i + 3]) for i in range(0, len(values) - 2, 3)]


def read_polylines(path):
    """The polylines of dtm.obg, dtm.arr or dtm.exc: a count line, then that many
    easting and northing lines."""
    values = [line.strip() for line in open(path, encoding="cp1252") if line.strip()]
    polylines, k = [], 0
    while k < len(values):
        n = int(values[k])
        polylines.append([(float(values[k + 1 + 2 * i]), float(values[k + 2 + 2 * i])) for i in range(n)])
        k += 1 + 2 * n
    return polylines


def snapped(vertices, points):
    """The vertices moved onto the nearest surveyed point, as the program takes them."""
    return [min(points, key=lambda p: (p[0] - x) ** 2 + (p[1] - y) ** 2) for x, y in vertices]


def inside(polygon, x, y):
    hit = False
    for (xa, ya), (xb, yb) in zip(polygon, polygon[1:]):
        if (ya > y) != (yb > y) and x < (y - ya) / (yb - ya) * (xb - xa) + xa:
            hit = not hit
    return hit


def on_boundary(polygon, x, y, tolerance=1e-4):
    for (xa, ya), (xb, yb) in zip(polygon, polygon[1:]):
        length = math.hypot(xb - xa, yb - ya)
        if length == 0:
            continue
        cross = ((xb - xa) * (y - ya) - (x - xa) * (yb - ya)) / length
        along = ((x - xa) * (xb - xa) + (y - ya) * (yb - ya)) / length
        if abs(cross) < tolerance and -tolerance <= along <= length + tolerance:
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


# Spatial buckets.

class Grid:
    """Items filed under every square cell their box touches."""

    def __init__(self, cell):
        self.cell = cell
        self.cells = defaultdict(list)

    def add(self, item, x0, y0, x1, y1):
        c = self.cell
        for i in range(math.floor(x0 / c), math.floor(x1 / c) + 1):
            for j in range(math.floor(y0 / c), math.floor(y1 / c) + 1):
                self.cells[i, j].append(item)

    def at(self, x, y):
        return self.cells.get((math.floor(x / self.cell), math.floor(y / self.cell)), ())

    def near(self, x0, y0, x1, y1):
        """The items filed under any cell the box touches."""
        c = self.cell
        found = set()
        for i in range(math.floor(x0 / c), math.floor(x1 / c) + 1):
            for j in range(math.floor(y0 / c), math.floor(y1 / c) + 1):
                found.update(self.cells.get((i, j), ()))
        return found


def crossing_line(pieces, line, near_end=1e-4):
    """The pieces (p, q) that cross the polyline `line` farther than near_end
    from every end: a meeting that close is a shared vertex, rounded."""
    segments = [(a, b) for a, b in zip(line, line[1:]) if a != b]
    grid = Grid(max(max(math.dist(a, b) for a, b in segments), 1e-3))
    for k, (a, b) in enumerate(segments):
        grid.add(k, min(a[0], b[0]), min(a[1], b[1]), max(a[0], b[0]), max(a[1], b[1]))
    found = []
    for p, q in pieces:
        for k in grid.near(min(p[0], q[0]), min(p[1], q[1]), max(p[0], q[0]), max(p[1], q[1])):
            a, b = segments[k]
            at = crossing(p, q, a, b)
            if at is not None and min(math.dist(at, e) for e in (p, q, a, b)) > near_end:
                found.append((p, q, at))
    return found


class Surface:
    """A triangulated surface given by its triangles' corners (x, y, z).

    Each face keeps its corners counter-clockwise and, per side u -> v, the
    numbers the queries need: u, the step to v, 1 / |step|^2, 1 / |step|."""

    def __init__(self, triangles):
        self.ox = round(triangles[0][0][0], -3)
        self.oy = round(triangles[0][0][1], -3)
        self.faces, self.sides = [], []
        for t in triangles:
            a, b, c = ((x - self.ox, y - self.oy, z) for x, y, z in t[:3])
            if (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]) < 0:
                b, c = c, b
            self.faces.append((a, b, c))
            sides = []
            for u, v in ((a, b), (b, c), (c, a)):
                dx, dy = v[0] - u[0], v[1] - u[1]
                length2 = dx * dx + dy * dy
                sides.append((u[0], u[1], u[2], dx, dy, v[2] - u[2],
                              1 / length2 if length2 else 0.0, 1 / math.sqrt(length2) if length2 else 0.0))
            self.sides.append(sides)
        lengths = [math.dist(f[0][:2], f[1][:2]) for f in self.faces]
        self.grid = Grid(max(sum(lengths) / len(lengths), 1e-3))
        for i, f in enumerate(self.faces):
            xs, ys = [c[0] for c in f], [c[1] for c in f]
            self.grid.add(i, min(xs) - CHAINING, min(ys) - CHAINING, max(xs) + CHAINING, max(ys) + CHAINING)

    def local(self, p):
        return p[0] - self.ox, p[1] - self.oy

    def _on_sides(self, i, x, y, tolerance):
        """(parameter, elevation) on each side of face i that (x, y) lies on."""
        for ux, uy, uz, dx, dy, dz, inv2, inv in self.sides[i]:
            if not inv or abs(dx * (y - uy) - dy * (x - ux)) * inv > tolerance:
                continue
            t = ((x - ux) * dx + (y - uy) * dy) * inv2
            if -EDGE_OVERSHOOT <= t <= 1 + EDGE_OVERSHOOT:
                yield t, uz + t * dz

    def edge_level(self, p, level):
        """True when p lies on an edge of a face, where the edge's linear
        elevation is the level."""
        x, y = self.local(p)
        return any(abs(z - level) <= LEVEL for i in self.grid.at(x, y) for _, z in self._on_sides(i, x, y, ON_LINE))

    def share_face(self, p, q, tolerance=ON_LINE):
        """True when some face has both points on its border: a contour piece
        runs through one triangle."""
        (px, py), (qx, qy) = self.local(p), self.local(q)
        return any(any(self._on_sides(i, px, py, tolerance)) and any(self._on_sides(i, qx, qy, tolerance))
                   for i in self.grid.at(px, py))

    def on_level(self, p, level):
        """True when a face holding p (on its border too) puts it at the level."""
        x, y = self.local(p)
        for i in self.grid.at(x, y):
            z = self._elevation_in(i, x, y)
            if z is not None and abs(z - level) <= LEVEL:
                return True
        return False

    def _elevation_in(self, i, x, y):
        distances = []
        for ux, uy, uz, dx, dy, dz, inv2, inv in self.sides[i]:
            d = (dx * (y - uy) - dy * (x - ux)) * inv
            if d < -ON_LINE or not inv:
                return None
            distances.append(d)
        for side, d in zip(self.sides[i], distances):
            if d <= ON_LINE:  # on the border, the side alone decides
                ux, uy, uz, dx, dy, dz, inv2, _ = side
                return uz + ((x - ux) * dx + (y - uy) * dy) * inv2 * dz
        # Each corner weighs as the area across from it: side length times distance.
        a, b, c = self.faces[i]
        wc, wa, wb = (d / side[7] for d, side in zip(distances, self.sides[i]))
        return (wa * a[2] + wb * b[2] + wc * c[2]) / (wa + wb + wc)

    def crossings(self, levels, margin=1e-4, clear_of_corner=CHAINING):
        """Where each level crosses an edge strictly between its ends: the points
        a tracer must give, {level: [point]} in absolute coordinates. Crossings
        within a hair of a corner are left out: there the tracer may merge or
        drop a piece shorter than its tolerances."""
        levels = sorted(levels)
        edges = {}
        for a, b, c in self.faces:
            for u, v in ((a, b), (b, c), (c, a)):
                edges[tuple(sorted(((u[0], u[1]), (v[0], v[1]))))] = (u, v)
        expected = defaultdict(list)
        for u, v in edges.values():
            low, high = sorted((u[2], v[2]))
            for k in range(bisect.bisect_right(levels, low + margin), bisect.bisect_left(levels, high - margin)):
                level = levels[k]
                t = (level - u[2]) / (v[2] - u[2])
                x, y = u[0] + t * (v[0] - u[0]), u[1] + t * (v[1] - u[1])
                if min(math.dist((x, y), u[:2]), math.dist((x, y), v[:2])) < clear_of_corner:
                    continue
                expected[level].append((x + self.ox, y + self.oy))
        return expected


def polyline_faults(curves, surface):
    """Contour polylines against the surface they were traced on: every vertex on
    an edge at its level, every piece within one triangle. curves: (level, points).
    Returns (vertices off the surface, pieces across triangles, pieces joined
    only within the chaining tolerance), each a list of examples."""
    off, across, joined = [], [], []
    for level, points in curves:
        for p in points:
            if not surface.edge_level(p, level):
                off.append((level, p))
        for p, q in zip(points, points[1:]):
            if math.dist(p, q) <= ON_LINE or surface.share_face(p, q):
                continue
            if surface.share_face(p, q, CHAINING):
                joined.append((level, p, q))
            else:
                across.append((level, p, q))
    return off, across, joined


def points_off_level(curves, surface):
    """Points (spline control or fit points, label points) that no face holding
    them puts at their level. curves: (level, points)."""
    return [(level, p) for level, points in curves for p in points if not surface.on_level(p, level)]


def missing_crossings(curves, surface, levels):
    """The crossings of the surface's edges with the levels that no contour
    vertex of that level stands on (within a couple of millimetres: where the
    vertices are is the business of polyline_faults)."""
    cell = 1e-3
    found = defaultdict(set)
    for level, points in curves:
        for x, y in points:
            found[round(level, 6)].add((math.floor(x / cell), math.floor(y / cell)))
    missing = []
    for level, points in surface.crossings(levels).items():
        near = found.get(round(level, 6), set())
        for x, y in points:
            i, j = math.floor(x / cell), math.floor(y / cell)
            if not any((i + di, j + dj) in near for di in (-1, 0, 1) for dj in (-1, 0, 1)):
                missing.append((level, (x, y)))
    return missing


def contour_crossings(curves):
    """Pairs of contour pieces that cross between their ends or run over each
    other. curves: (level, points). Returns [(level a, level b, point)]."""
    pieces = []
    for c, (level, points) in enumerate(curves):
        for p, q in zip(points, points[1:]):
            if p != q:
                pieces.append((p, q, level, c))
    if not pieces:
        return []
    ox, oy = pieces[0][0]
    pieces = [((p[0] - ox, p[1] - oy), (q[0] - ox, q[1] - oy), level, c) for p, q, level, c in pieces]
    lengths = sorted(math.dist(p, q) for p, q, _, _ in pieces)
    grid = Grid(max(2 * lengths[len(lengths) // 2], 1e-3))
    boxes = []
    for k, (p, q, _, _) in enumerate(pieces):
        box = (min(p[0], q[0]), min(p[1], q[1]), max(p[0], q[0]), max(p[1], q[1]))
        boxes.append(box)
        grid.add(k, *box)
    faults = {}
    for members in grid.cells.values():
        for m, a in enumerate(members):
            ax0, ay0, ax1, ay1 = boxes[a]
            for b in members[m + 1:]:
                bx0, by0, bx1, by1 = boxes[b]
                if bx0 > ax1 or ax0 > bx1 or by0 > ay1 or ay0 > by1 or (a, b) in faults:
                    continue
                at = _meeting(pieces[a][:2], pieces[b][:2])
                if at is not None:
                    faults[a, b] = (pieces[a][2], pieces[b][2], (at[0] + ox, at[1] + oy))
    return list(faults.values())


def _meeting(first, second):
    """Where two pieces cross away from their ends, or overlap along a stretch."""
    (p, q), (a, b) = first, second
    r = (q[0] - p[0], q[1] - p[1])
    s = (b[0] - a[0], b[1] - a[1])
    d = r[0] * s[1] - r[1] * s[0]
    lr, ls = math.hypot(*r), math.hypot(*s)
    if abs(d) <= 1e-12 * lr * ls:
        # Parallel: a fault when they lie on one line and share a stretch.
        if abs((a[0] - p[0]) * r[1] - (a[1] - p[1]) * r[0]) / lr > ON_LINE:
            return None
        ta = ((a[0] - p[0]) * r[0] + (a[1] - p[1]) * r[1]) / lr
        tb = ((b[0] - p[0]) * r[0] + (b[1] - p[1]) * r[1]) / lr
        low, high = max(0.0, min(ta, tb)), min(lr, max(ta, tb))
        if high - low > 1e-4:
            middle = (low + high) / 2 / lr
            return (p[0] + middle * r[0], p[1] + middle * r[1])
        return None
    t = ((a[0] - p[0]) * s[1] - (a[1] - p[1]) * s[0]) / d
    u = ((a[0] - p[0]) * r[1] - (a[1] - p[1]) * r[0]) / d
    if not (0 < t < 1 and 0 < u < 1):
        return None
    at = (p[0] + t * r[0], p[1] + t * r[1])
    if min(math.dist(at, e) for e in (p, q, a, b)) <= ON_LINE:
        return None  # a shared vertex or a touch, not a crossing
    return at


def delaunay_faults(triangles, points):
    """A triangulation that should be the Delaunay triangulation of the points,
    checked by brute force: it uses every point, covers the convex hull once
    (Euler's count and the hull's area) and no point lies inside a triangle's
    circumcircle. Returns a list of fault descriptions."""
    import numpy as np
    from scipy.spatial import ConvexHull, cKDTree

    ox, oy = round(points[0][0], -3), round(points[0][1], -3)
    pts = np.array([(x - ox, y - oy) for x, y in points])
    faults = []
    key = lambda x, y: (round(x - ox, 4), round(y - oy, 4))
    corners = {key(x, y) for t in triangles for x, y, *_ in t[:3]}
    wanted = {(round(x, 4), round(y, 4)) for x, y in pts}
    if corners != wanted:
        faults.append(f"{len(wanted - corners)} points are no corner, {len(corners - wanted)} corners are no point")
    hull = ConvexHull(pts)
    # Euler: n points, h of them on the hull's border (corners or not), make 2n - h - 2 triangles.
    on_hull = int(np.sum(np.max(pts @ hull.equations[:, :2].T + hull.equations[:, 2], axis=1) > -1e-6))
    expected = 2 * len(wanted) - on_hull - 2
    if len(triangles) != expected:
        faults.append(f"{len(triangles)} triangles, not 2n - h - 2 = {expected}")
    tree = cKDTree(pts)
    area = 0.0
    inside_circle = 0
    for t in triangles:
        (ax, ay), (bx, by), (cx, cy) = [(x - ox, y - oy) for x, y, *_ in t[:3]]
        d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by))
        area += abs(d) / 4
        if d == 0:
            faults.append(f"a flat triangle at {t[0][:2]}")
            continue
        ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d
        uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d
        radius = math.hypot(ax - ux, ay - uy)
        inside_circle += len(tree.query_ball_point((ux, uy), radius * (1 - 1e-9) - 1e-6))
    if inside_circle:
        faults.append(f"{inside_circle} points inside circumcircles")
    if abs(area - hull.volume) > 1e-6 * hull.volume:
        faults.append(f"the triangles cover {area:.3f} m2 of a hull of {hull.volume:.3f} m2")
    return faults
