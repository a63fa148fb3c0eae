"""The program's outputs read back independently: dtm.dxf from its groups (and
opened by ezdxf and GDAL's ogrinfo), the terrain model (.mdt) and the prepared
triangulation (dtm.tri) as their formats say.
"""
import re
import subprocess
from dataclasses import dataclass, field

import ezdxf

FACE_NUMBERS_LAYER = "TEXTOTRI"


@dataclass
class Label:
    layer: str
    point: tuple  # x, y, z of the insertion point
    text: str
    height: float
    rotation: float
    style: str
    xdata: list


@dataclass
class Curve:
    kind: str  # "polyline", "control" or "fit"
    layer: str
    level: float  # the elevation of its extended data
    master: bool  # "MESTRA" in its extended data
    points: list  # (x, y)
    zs: list  # the Z of each point (polyline: its elevation)
    closed_flag: int = 0
    degree: int = 0
    knots: list = field(default_factory=list)
    counts: tuple = ()  # groups 72, 73, 74 of a spline
    labels: list = field(default_factory=list)  # the texts that follow it


@dataclass
class Face:
    corners: tuple  # four (x, y, z)
    layer: str
    xdata_app: bool
    number: Label = None  # the text that follows it


@dataclass
class Drawing:
    version: str
    faces: list
    curves: list
    strays: list  # texts that follow neither a curve nor a face, and other entities
    handles: list
    handseed: int
    kinds: list  # every entity's type, in order


def read_groups(path):
    """The drawing as (group code, value) pairs, as the format lays them out: a
    code line and a value line, CR LF ends, code page 1252."""
    data = open(path, "rb").read()
    if data.count(b"\n") != data.count(b"\r\n"):
        raise ValueError("a line that does not end in CR LF")
    lines = data.decode("cp1252").split("\r\n")
    if lines[-1] == "":
        lines.pop()
    if len(lines) % 2:
        raise ValueError("a group code without its value")
    return [(int(lines[i]), lines[i + 1]) for i in range(0, len(lines), 2)]


def _entities(groups):
    """The ENTITIES section's entities: (type, [(code, value)], [(code, value)] of extended data)."""
    start = next(i for i, g in enumerate(groups) if g == (2, "ENTITIES"))
    entities = []
    for code, value in groups[start + 1:]:
        if code == 0:
            if value == "ENDSEC":
                break
            entities.append((value, [], []))
        elif entities:
            xdata = entities[-1][2]
            (xdata if xdata or code == 1001 else entities[-1][1]).append((code, value))
    return entities


def _values(tags, code):
    return [v for c, v in tags if c == code]


def _first(tags, code, default=None):
    return next((v for c, v in tags if c == code), default)


def _points(tags, xcode):
    """The points of the codes xcode, xcode + 10 (and xcode + 20 where present), in order."""
    xs, ys, zs = (_values(tags, xcode + k) for k in (0, 10, 20))
    return [(float(x), float(y), float(zs[i]) if i < len(zs) else 0.0) for i, (x, y) in enumerate(zip(xs, ys))]


def _curvas(xdata):
    """(elevation, master) of the CURVAS extended data."""
    if (1001, "CURVAS") not in xdata:
        return None, False
    values = [value for code, value in xdata if code == 1000]
    level = next((float(v) for v in values if v != "MESTRA"), None)
    return level, "MESTRA" in values


def _label(tags, xdata):
    x, y, z = (float(_first(tags, k)) for k in (10, 20, 30))
    return Label(_first(tags, 8), (x, y, z), _first(tags, 1), float(_first(tags, 40)), float(_first(tags, 50)),
                 _first(tags, 7), [(c, v) for c, v in xdata if c != 1001])


def read_drawing(path):
    """The faces, the contours and their texts, read from the groups themselves:
    ezdxf takes the subclass markers of an R12 frame's entities as the end of
    their data (a polyline of the short frame comes out on layer 0, at
    elevation 0), so it only opens and audits the drawings here."""
    groups = read_groups(path)
    version = next((v for (c, k), (_, v) in zip(groups, groups[1:]) if c == 9 and k == "$ACADVER"), None)
    handseed = next((v for (c, k), (_, v) in zip(groups, groups[1:]) if c == 9 and k == "$HANDSEED"), "0")
    faces, curves, stray, handles = [], [], [], []
    last = None
    entities = _entities(groups)
    for kind, tags, xdata in entities:
        if _first(tags, 5):
            handles.append(int(_first(tags, 5), 16))
        if kind == "3DFACE":
            corners = tuple(tuple(float(_first(tags, c + k)) for k in (0, 10, 20)) for c in (10, 11, 12, 13))
            last = Face(corners, _first(tags, 8), (1001, "TRIANGULACAO") in xdata)
            faces.append(last)
        elif kind == "LWPOLYLINE":
            level, master = _curvas(xdata)
            points = [p[:2] for p in _points(tags, 10)]
            if len(points) != int(_first(tags, 90, -1)):
                raise ValueError(f"a polyline of {_first(tags, 90)} vertices with {len(points)}")
            last = Curve("polyline", _first(tags, 8), level, master, points,
                         [float(_first(tags, 38))] * len(points))
            curves.append(last)
        elif kind == "SPLINE":
            level, master = _curvas(xdata)
            fit = _points(tags, 11)
            vertices = fit or _points(tags, 10)
            last = Curve("fit" if fit else "control", _first(tags, 8), level, master, [v[:2] for v in vertices],
                         [v[2] for v in vertices], int(_first(tags, 70)), int(_first(tags, 71)),
                         [float(k) for k in _values(tags, 40)],
                         tuple(int(_first(tags, c, -1)) for c in (72, 73, 74)))
            curves.append(last)
        elif kind == "TEXT":
            text = _label(tags, xdata)
            if isinstance(last, Face) and text.layer == FACE_NUMBERS_LAYER and last.number is None:
                last.number = text
            elif isinstance(last, Curve) and text.layer != FACE_NUMBERS_LAYER:
                last.labels.append(text)
            else:
                stray.append(text)
        else:
            stray.append(kind)
    return Drawing(version, faces, curves, stray, handles, int(handseed, 16), [kind for kind, _, _ in entities])


def ezdxf_view(path):
    """What ezdxf makes of the drawing: (version, audit findings, entity types in order)."""
    doc = ezdxf.readfile(path)
    types = [e.dxftype() for e in doc.modelspace()]
    auditor = doc.audit()
    # The short R12 frame has no tables, so its texts name a style it does not define.
    fixes = [f for f in auditor.fixes if doc.dxfversion != "AC1009" or "undefined text style" not in f.message]
    return doc.dxfversion, [str(e.message) for e in auditor.errors + fixes], types


def ogr_feature_count(path):
    """What GDAL's DXF driver makes of the drawing: (feature count or None, its complaint)."""
    ogr = subprocess.run(["ogrinfo", "-ro", "-al", "-so", path], capture_output=True, text=True)
    count = re.search(r"Feature Count: (\d+)", ogr.stdout)
    if ogr.returncode != 0 or count is None:
        return None, (ogr.stdout[-300:] + ogr.stderr[-300:]).strip()
    return int(count.group(1)), ""


SCI_REAL = re.compile(rb"^[ -]\d\.\d{14}E[+-]\d{4}$")
INTEGER = re.compile(rb"^-?\d+$")


def read_terrain_model(path):
    """The terrain-model file: "Modelo Digital V-2", the point and triangle counts,
    three coordinate lines (23 characters each) per point, six integer lines per
    triangle, CR LF ends.
    Returns (points [(x, y, z)], triangles [(p1, p2, p3, n1, n2, n3)], format faults)."""
    data = open(path, "rb").read()
    faults = []
    if not data.endswith(b"\r\n") or data.count(b"\n") != data.count(b"\r\n"):
        faults.append("not every line ends in CR LF")
    lines = data[:-2].split(b"\r\n") if data.endswith(b"\r\n") else data.split(b"\r\n")
    if lines[0] != b"Modelo Digital V-2":
        faults.append(f"first line {lines[0][:40]!r}")
    if len(lines) < 3 or not INTEGER.match(lines[1]) or not INTEGER.match(lines[2]):
        return [], [], faults + ["no counts on lines 2 and 3"]
    n_points, n_triangles = int(lines[1]), int(lines[2])
    if len(lines) != 3 + 3 * n_points + 6 * n_triangles:
        faults.append(f"{len(lines)} lines for {n_points} points and {n_triangles} triangles")
    values = lines[3:3 + 3 * n_points]
    bad = [v for v in values if not SCI_REAL.match(v)]
    if bad:
        faults.append(f"{len(bad)} coordinates not in the 23-character form, e.g. {bad[0]!r}")
    points = [tuple(float(v) for v in values[i:i + 3]) for i in range(0, len(values) - 2, 3)]
    numbers = lines[3 + 3 * n_points:]
    if not all(INTEGER.match(v) for v in numbers):
        faults.append("a triangle line that is no integer")
        return points, [], faults
    numbers = [int(v) for v in numbers]
    triangles = [tuple(numbers[i:i + 6]) for i in range(0, len(numbers) - 5, 6)]
    return points, triangles, faults


def neighbour_faults(triangles):
    """The neighbour numbers of the terrain model's triangles against the edges
    they share. They are triangle numbers of the program's store, where removed
    triangles still count, so they need not be record positions; but the
    records come in store order, so each record has one number, numbers grow
    with the records, and a side without a neighbouring record says -1."""
    sharing = {}
    for i, t in enumerate(triangles):
        for a, b in ((t[0], t[1]), (t[1], t[2]), (t[2], t[0])):
            sharing.setdefault(frozenset((a, b)), []).append(i)
    faults = []
    overfull = [k for k, v in sharing.items() if len(v) > 2]
    if overfull:
        faults.append(f"{len(overfull)} sides shared by more than two triangles")
    number = {}
    for i, t in enumerate(triangles):
        for (a, b), n in zip(((t[0], t[1]), (t[1], t[2]), (t[2], t[0])), t[3:]):
            others = [j for j in sharing[frozenset((a, b))] if j != i]
            if not others:
                if n != -1:
                    faults.append(f"record {i + 1} names {n} across a side no other record has")
                continue
            j = others[0]
            if n == -1:
                faults.append(f"record {i + 1} names no neighbour across the side it shares with record {j + 1}")
            elif number.setdefault(j, n) != n:
                faults.append(f"record {j + 1} is named both {number[j]} and {n}")
    ordered = [number[j] for j in sorted(number)]
    if any(a >= b for a, b in zip(ordered, ordered[1:])):
        faults.append("the neighbour numbers do not grow with the records")
    return faults[:5]


def read_prepared_triangulation(path):
    """dtm.tri: (levels [(elevation, layer)] or None for "from the intervals", triangles)."""
    lines = open(path, encoding="cp1252").read().splitlines()
    count = int(round(float(lines[2].split()[0])))
    listed = [(float(line[:15]), line[15:45].strip()) for line in lines[3:3 + count]]
    k = 3 + count
    n = int(round(float(lines[k].split()[0])))
    k += 1
    triangles = []
    for _ in range(n):
        v = [float(line.split()[0]) for line in lines[k:k + 9]]
        triangles.append(((v[0], v[1], v[2]), (v[3], v[4], v[5]), (v[6], v[7], v[8])))
        k += 9
    if lines[k].strip() != "FIM":
        raise ValueError(f"{path}: no FIM after {n} triangles")
    return (None if listed == [(-9999.0, "")] else listed), triangles


def write_prepared_triangulation(path, version, scale, triangles, levels=None):
    """levels: [(elevation, layer)], or None for the contour elevations from the intervals."""
    rows = [str(version), str(scale)]
    listed = levels or [(-9999, "")]
    rows.append(str(len(listed)))
    rows += [f"{z:<15g}{layer:<30}" for z, layer in listed]
    rows.append(str(len(triangles)))
    for t in triangles:
        for x, y, z in t:
            rows += [f"{x:.3f}", f"{y:.3f}", f"{z:.3f}"]
    rows.append("FIM")
    with open(path, "wb") as f:
        f.write(("\r\n".join(rows) + "\r\n").encode("cp1252"))


def triangle_key(corners, digits=4):
    """A triangle as the set of its corners, whatever their order."""
    return frozenset((round(x, digits), round(y, digits), round(z, digits)) for x, y, z in corners[:3])
