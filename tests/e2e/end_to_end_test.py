#!/usr/bin/env python3
"""dtm-batch end to end: every start mode and every kind of output on small
suite folders, each result read back by independent readers (ezdxf with its
audit, GDAL's ogrinfo) and held to geometric oracles that never take the
program's numbers for granted:

- every contour vertex lies on an edge of the surface at its level, and each
  piece of a contour runs inside one triangle; spline points and labels lie on
  the surface at their level;
- every crossing of a level with an edge of the surface is a contour vertex;
- no two contours cross or run over each other;
- the break line is honoured, nothing lies outside the limit or inside the
  exclusion area;
- the surface is what the mode says it is: the Delaunay triangulation of the
  imported points (checked by brute force), or the triangles of dtm.tri;
- labels sit on the ends of the master curves, 3D curves carry their level;
- the terrain model (.mdt) holds the triangles the drawing draws as faces.

Every run must leave "1" in dtm.esp and exit 0; failing runs leave "0", exit
non-zero and keep the previous drawing. When dtm-batch offers --check, every
run makes its self-checks too, and they must all pass.

usage: end_to_end_test.py DTM_BATCH WRITE_DRAWING_TOOL EXAMPLE_DIR DATA_DIR [all|quick]
DATA_DIR is tests/data; "quick" (the sanitizer build) runs a shorter list.
"""
import concurrent.futures
import math
import os
import pathlib
import re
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
from drawings import (ezdxf_view, neighbour_faults, ogr_feature_count, read_drawing,  # noqa: E402
                      read_prepared_triangulation, read_terrain_model, triangle_key, write_prepared_triangulation)

batch, write_drawing, example, data = sys.argv[1:5]
quick = len(sys.argv) > 5 and sys.argv[5] == "quick"

# dtm.cfg, line by line, with the window's defaults.
SETTINGS = {
    "face_layer": "Triangulacao", "face_color": "252", "master": "5", "master_layer": "Curvas_Mestras",
    "master_color": "32", "aux": "1", "aux_layer": "Curvas_Auxiliares", "aux_color": "42",
    "max_distance": "500000", "min_angle": "5", "text_size": "2mm", "labels": "1", "faces": "1",
    "curves_3d": "0", "skip_zero": "1", "borders": "1", "kind": "0", "degree": "4",
}
KINDS = {"0": "polyline", "1": "control", "2": "fit"}
TEXT_FACTORS = {"1mm": 1, "1_5mm": 1.5, "2mm": 2, "2_5mm": 2.5, "3mm": 3}


def settings_bytes(values):
    return ("\r\n".join(values[k] for k in SETTINGS) + "\r\n").encode("cp1252")


def closed(points):
    """A curve that ends where it starts, within the millimetre the writers allow."""
    return abs(points[0][0] - points[-1][0]) < 1e-3 and abs(points[0][1] - points[-1][1]) < 1e-3


def general(value):
    """An elevation as the drawing writes it as text: shortest form, no trailing zeros."""
    return "%.15g" % value


# Suite folders.

def survey(folder, version):
    """Every fourth point of the example survey with its break line, limit and
    exclusion area: the same ground at a quarter of the points."""
    lines = (pathlib.Path(example) / "dtm.dat").read_bytes().split(b"\r\n")
    points = [line for line in lines[2:] if line.strip()]
    (folder / "dtm.dat").write_bytes(b"\r\n".join([str(version).encode(), lines[1]] + points[::4]) + b"\r\n")
    for name in ("dtm.obg", "dtm.arr", "dtm.exc", "dtm.lob", "dtm.axc"):
        shutil.copy(pathlib.Path(example) / name, folder / name)


def imported(folder, version):
    shutil.copy(pathlib.Path(data) / "import" / "dtm.dat", folder / "dtm.dat")


def limit_crossed(folder, version):
    """A small grid whose break line runs across a side of the limit."""
    for name in ("dtm.dat", "dtm.arr", "dtm.obg"):
        shutil.copy(HERE / "data" / "limit_crossed" / name, folder / name)


def area_crossed(folder, version):
    """The same with the polygon as an exclusion area."""
    limit_crossed(folder, version)
    (folder / "dtm.arr").rename(folder / "dtm.exc")


def from_data(name):
    """A fixture of the files in data/NAME."""
    def fixture(folder, version):
        for path in (HERE / "data" / name).iterdir():
            shutil.copy(path, folder / path.name)
    return fixture


def prepared(folder, version):
    shutil.copy(pathlib.Path(data) / "prepared" / "dtm.tri", folder / "dtm.tri")


def cloud_points():
    points = []
    for line in (pathlib.Path(data) / "import" / "nuvem.txt").read_text(encoding="cp1252").splitlines():
        # As the format says: short lines, "$Tipo" lines and lines with a "*" hold no point.
        if len(line.rstrip("\r")) >= 12 and not line.startswith("$Tipo") and "*" not in line:
            points.append(tuple(float(v) for v in line.replace(";", " ").split()))
    return points


def prepared_from_cloud(folder, version):
    """dtm.tri of the point cloud as SciPy triangulates it, contour elevations
    from the intervals."""
    from scipy.spatial import Delaunay
    points = cloud_points()
    triangles = [tuple(points[i] for i in s) for s in Delaunay([p[:2] for p in points]).simplices]
    write_prepared_triangulation(folder / "dtm.tri", version, 500, triangles)


FIXTURES = {"survey": survey, "limit crossed": limit_crossed, "area crossed": area_crossed, "imported": imported,
            "prepared": prepared, "cloud dtm.tri": prepared_from_cloud,
            "valley floor": from_data("valley_floor"), "level through zero points": from_data("level_through_zero_points")}


def xyz_records(path, types):
    """The records of a suite point file, read by their columns."""
    records = []
    for line in pathlib.Path(path).read_text(encoding="cp1252").splitlines():
        if len(line) >= 58 and line[15] in types:
            records.append((float(line[16:28]), float(line[33:46]), float(line[48:58])))
    return records


# Running dtm-batch.

def has_self_checks():
    run = subprocess.run([batch, "--help"], capture_output=True, text=True)
    return "--check" in run.stdout + run.stderr


SELF_CHECKS = has_self_checks()


class Results:
    """One case's checks, printed together: (passed, what, detail); passed is
    None for a note."""

    def __init__(self, case, lines=None):
        self.case = case
        self.lines = [] if lines is None else lines

    def note(self, text):
        self.lines.append((None, f"{self.case}: {text}", ""))

    def check(self, what, ok, detail=""):
        self.lines.append((bool(ok), f"{self.case}: {what}", "" if ok else str(detail)[:600]))
        return bool(ok)


def run_batch(folder, args):
    command = [batch, "--folder", str(folder), "--quiet", *args]
    if SELF_CHECKS:
        command.append("--check")
    return subprocess.run(command, capture_output=True, text=True, timeout=300)


def check_succeeded(r, run, folder, output="dtm.dxf"):
    said = run.stdout + run.stderr
    r.check("exits 0", run.returncode == 0, f"exit {run.returncode}: {said[-500:]}")
    # Exit 3 is a failed self-check: the output is written and still worth reading.
    ok = run.returncode in (0, 3)
    r.check("leaves 1 in dtm.esp", (folder / "dtm.esp").exists() and (folder / "dtm.esp").read_bytes() == b"1")
    r.check("writes its output", (folder / output).exists())
    r.check("leaves no temporary file", not any((folder / n).exists() for n in ("dtm.dxf.tmp", "dtm2.dat")))
    if SELF_CHECKS:
        verified = [line for line in said.splitlines() if line.startswith("Verificação: ")]
        failed = [line for line in said.splitlines() if "FALHOU" in line]
        r.check("makes its self-checks", verified, said[-300:])
        r.check("passes its self-checks", not failed, "; ".join(failed))
    return ok


def check_failed(r, run, folder):
    said = run.stdout + run.stderr
    r.check("exits non-zero", run.returncode != 0, said[-300:])
    r.check("leaves 0 in dtm.esp", (folder / "dtm.esp").exists() and (folder / "dtm.esp").read_bytes() == b"0")
    r.check("keeps the previous drawing", (folder / "dtm.dxf").read_bytes() == b"previous\r\n")
    if SELF_CHECKS:
        r.check("reports no failed self-check", "FALHOU" not in said, said[-300:])


# The drawing cases.

@dataclass
class DrawingCase:
    name: str
    fixture: str
    version: int = 15
    args: list = field(default_factory=list)
    settings: dict = field(default_factory=dict)
    surface: str = "faces"  # where the surface comes from: "faces", "dtm.tri"
    constraints: tuple = ()  # which of "limit", "areas", "lines" the drawing must honour
    delaunay: str = ""  # the points the surface is the Delaunay triangulation of: "xyz", "cloud"
    export: bool = False  # also export the terrain model with the same settings
    quick: bool = True  # in the short list of the sanitizer build


ALL_CONSTRAINTS = ("limit", "areas", "lines")
CASES = [
    DrawingCase("interactive start, version 15, polylines, faces, labels", "survey",
                constraints=ALL_CONSTRAINTS, export=True),
    DrawingCase("interactive start, version 14, 3D polylines", "survey", version=14,
                settings={"curves_3d": "1"}, constraints=ALL_CONSTRAINTS, quick=False),
    DrawingCase("control-point splines", "survey", settings={"kind": "1", "degree": "4"},
                constraints=ALL_CONSTRAINTS, quick=False),
    # Where two constraints cross, the crossing becomes a point of both, so
    # that the limit and the exclusion area still hold.
    DrawingCase("a break line across the limit", "limit crossed", constraints=("limit",)),
    DrawingCase("a break line across an exclusion area", "area crossed", constraints=("areas",),
                quick=False),
    # A level along an edge whose triangles both rise above it (a valley
    # floor), turned 20 degrees: drawn once, not there and back.
    DrawingCase("a valley floor on a level", "valley floor"),
    DrawingCase("a valley floor on a level, fit-point splines", "valley floor",
                settings={"kind": "2", "degree": "2"}, quick=False),
    # Levels through points at elevation 0 among others micrometres off it;
    # a spline that would cross itself is drawn as its polyline.
    DrawingCase("fit-point splines round a level through zero points", "level through zero points",
                settings={"master": "1.00004", "aux": "1.00004", "skip_zero": "0", "borders": "0",
                          "kind": "2", "degree": "5"}, constraints=("lines",)),
    DrawingCase("fit-point splines, version 14, 3D", "survey", version=14,
                settings={"kind": "2", "degree": "3", "curves_3d": "1", "text_size": "3mm"}),
    DrawingCase("Arquivo, a suite point file", "imported", args=["Arquivo", "--importar", "{import}/pontos.xyz"],
                settings={"borders": "0"}, delaunay="xyz"),
    DrawingCase("Arquivo, a text point cloud", "imported",
                args=["Arquivo", "--nuvem", "--importar", "{import}/nuvem.txt"],
                settings={"borders": "0", "kind": "1", "degree": "6"}, delaunay="cloud", quick=False),
    DrawingCase("NAOTRIANGULAR, listed levels", "prepared", args=["NAOTRIANGULAR"],
                settings={"master_layer": "COTA_805", "faces": "0"}, surface="dtm.tri", export=True),
    DrawingCase("REINTERPOLAR", "prepared", args=["REINTERPOLAR"], surface="dtm.tri"),
    DrawingCase("naotriangular, version 14, levels from the intervals", "cloud dtm.tri", version=14,
                args=["naotriangular"], settings={"master": "2", "aux": "0.5", "curves_3d": "1"},
                surface="dtm.tri", quick=False),
]


def draw_case(case):
    r = Results(case.name)
    with tempfile.TemporaryDirectory() as work:
        folder = pathlib.Path(work) / "suite"
        folder.mkdir()
        FIXTURES[case.fixture](folder, case.version)
        values = dict(SETTINGS, **case.settings)
        (folder / "dtm.cfg").write_bytes(settings_bytes(values))
        args = [a.replace("{import}", str(pathlib.Path(data) / "import")) for a in case.args]
        if case.export:
            shutil.copytree(folder, pathlib.Path(work) / "export")
        run = run_batch(folder, args)
        if check_succeeded(r, run, folder):
            check_drawing(r, case, values, folder, run.stdout)
        if case.export:
            check_export(r, case, pathlib.Path(work) / "export", args, folder)
    return r.lines


def check_drawing(r, case, values, folder, out):
    r.check("saves the settings it ran with", (folder / "dtm.cfg").read_bytes() == settings_bytes(values))
    r.check("leaves eof in dtm.cur", (folder / "dtm.cur").read_bytes() == b"eof\r\n")
    path = str(folder / "dtm.dxf")
    drawing = check_readers(r, path, case.version)
    r.check("nothing but faces, contours and their texts", not drawing.strays,
            str(drawing.strays[:3]))

    summary = re.search(r"Concluído: \d+ pontos, (\d+) triângulos, (\d+) níveis, (\d+) curvas", out)
    r.check("ends with a summary", summary, out[-300:])
    curves = drawing.curves
    if summary:
        r.check("draws the curves it counts", len(curves) == int(summary.group(3)),
                f"{len(curves)} != {summary.group(3)}")
    r.check("draws contours", curves)

    # The surface the contours must lie on.
    auto = case.surface == "dtm.tri"
    # NAOTRIANGULAR draws the prepared triangles whatever the setting says.
    faces_wanted = (values["faces"] == "1" and not auto) or (case.args and case.args[0].upper() == "NAOTRIANGULAR")
    faces = [f.corners for f in drawing.faces]
    if faces_wanted:
        r.check("draws every surface triangle as a face", summary and len(faces) == int(summary.group(1)),
                f"{len(faces)} faces")
        r.check("faces close on their first corner", all(f[3] == f[0] for f in faces))
        r.check("faces are on the triangulation layer", all(f.layer == values["face_layer"] for f in drawing.faces))
        r.check("faces carry their application name", all(f.xdata_app for f in drawing.faces))
    else:
        r.check("draws no faces", not faces, f"{len(faces)} faces")
    if auto:
        listed, triangles = read_prepared_triangulation(folder / "dtm.tri")
        if faces_wanted:
            r.check("the faces are the triangles of dtm.tri",
                    Counter(map(triangle_key, faces)) == Counter(map(triangle_key, triangles)))
    else:
        listed, triangles = None, faces
    if not triangles:
        r.check("a surface to check the contours on", False)
        return
    surface = oracles.Surface(triangles)
    if case.delaunay:
        points = (xyz_records(pathlib.Path(data) / "import" / "pontos.xyz", "PI") if case.delaunay == "xyz"
                  else cloud_points())
        faults = oracles.delaunay_faults(triangles, [p[:2] for p in points])
        r.check("the faces are the Delaunay triangulation of the imported points", not faults, "; ".join(faults))
        if case.delaunay == "xyz":
            stored = oracles.read_exchange_points(folder / "dtm.dat")
            r.check("dtm.dat holds the P and I records of the file", sorted(stored) == sorted(points),
                    f"{len(stored)} points for {len(points)} records")
        else:
            r.check("dtm.dat is untouched",
                    (folder / "dtm.dat").read_bytes() == (pathlib.Path(data) / "import" / "dtm.dat").read_bytes())

    check_levels(r, values, curves, listed)
    check_contours(r, values, curves, surface, listed, triangles)
    check_labels(r, values, curves, surface, drawing_scale(folder, auto))
    if case.constraints:
        check_constraints(r, case.constraints, curves, faces, folder)


def check_levels(r, values, curves, listed):
    """Each curve's layer, master mark and elevation as the level rules say."""
    r.check("every curve carries its elevation", all(c.level is not None for c in curves))
    curves = [c for c in curves if c.level is not None]
    kind, found = KINDS[values["kind"]], {c.kind for c in curves}
    # A spline that could not be kept from crossing another is drawn as its traced polyline.
    r.check(f"the curves are of kind {kind}", kind in found and found <= {kind, "polyline"}, str(found))
    if listed is None:
        master, aux = float(values["master"]), float(values["aux"])
        off = [c.level for c in curves if abs(c.level / aux - round(c.level / aux)) > 1e-9]
        r.check("every level is a multiple of the auxiliary interval", not off, str(off[:5]))
        is_master = lambda c: abs(c.level / master - round(c.level / master)) < 1e-9
        wrong = [(c.level, c.layer, c.master) for c in curves
                 if c.layer != values["master_layer" if is_master(c) else "aux_layer"] or c.master != is_master(c)]
        r.check("master levels, and only they, are master curves on the master layer", not wrong, str(wrong[:5]))
    else:
        layers = {z: (layer or values["aux_layer"]) for z, layer in listed}
        wrong = [(c.level, c.layer) for c in curves if layers.get(c.level) != c.layer]
        r.check("only the listed levels, each on its own layer", not wrong, str(wrong[:5]))
        wrong = [(c.level, c.layer) for c in curves if c.master != (c.layer == values["master_layer"])]
        r.check("curves on the master layer, and only they, are master curves", not wrong, str(wrong[:5]))
    z_wanted = (lambda c: c.level) if values["curves_3d"] == "1" else (lambda c: 0.0)
    wrong = [(c.level, c.zs[0]) for c in curves if any(abs(z - z_wanted(c)) > 1e-9 for z in c.zs)]
    r.check("3D curves carry their level as Z" if values["curves_3d"] == "1" else "flat curves lie at Z 0",
            not wrong, str(wrong[:5]))


def check_contours(r, values, curves, surface, listed, triangles):
    as_drawn = [(c.level, c.points) for c in curves if c.level is not None]
    polylines = [(c.level, c.points) for c in curves if c.kind == "polyline" and c.level is not None]
    splines = [c for c in curves if c.kind != "polyline" and c.level is not None]
    if polylines:
        off, across, joined = oracles.polyline_faults(polylines, surface)
        r.check("every polyline vertex lies on an edge of the surface at its level", not off, str(off[:3]))
        r.check("every polyline piece runs inside one triangle", not across, str(across[:3]))
        if joined:
            r.note(f"{len(joined)} pieces join ends that meet within the chaining tolerance only")
        crossings = oracles.contour_crossings(polylines)
        r.check("no polyline crosses or runs over another", not crossings, str(crossings[:3]))
    if splines:
        off = oracles.points_off_level([(c.level, c.points) for c in splines], surface)
        r.check("every spline point lies on the surface at its level", not off, str(off[:3]))
        check_spline_entities(r, values, splines)
    if listed is None:
        zs = [z for t in triangles for *_, z in t[:3]]
        aux = float(values["aux"])
        levels = [k * aux for k in range(math.floor(min(zs) / aux), math.ceil(max(zs) / aux) + 1)]
    else:
        levels = [z for z, _ in listed]
    # Splines keep every traced vertex among their points.
    missing = oracles.missing_crossings(as_drawn, surface, levels)
    r.check("every crossing of a level with an edge is a contour vertex", not missing,
            f"{len(missing)} missing, e.g. {missing[:3]}")


def check_spline_entities(r, values, splines):
    wrong = [c.level for c in splines if c.degree != 3]
    r.check("splines are cubic", not wrong)
    wrong = [c.level for c in splines if c.closed_flag != (1 if closed(c.points) else 8)]
    r.check("closed splines, and only they, are marked closed", not wrong, str(wrong[:5]))
    control = [c for c in splines if c.kind == "control"]
    if control:
        bad = [c.level for c in control
               if len(c.knots) != len(c.points) + 4 or c.counts[:2] != (len(c.points) + 4, len(c.points))
               or any(a > b for a, b in zip(c.knots, c.knots[1:]))
               or len(set(c.knots[:4])) != 1 or len(set(c.knots[-4:])) != 1]
        r.check("control-point splines are clamped with their knots counted", not bad, str(bad[:5]))


def check_readers(r, path, version):
    """The drawing in ezdxf (with its audit) and in GDAL; returns it as its groups say."""
    drawing = read_drawing(path)
    ezdxf_version, audit, kinds = ezdxf_view(path)
    r.check("ezdxf's audit finds nothing to report or fix", not audit, "; ".join(audit[:5]))
    r.check("ezdxf reads every entity", kinds == drawing.kinds, f"{len(kinds)} of {len(drawing.kinds)}")
    wanted = "AC1015" if version >= 15 else "AC1009"
    r.check(f"the drawing is of version {version}", ezdxf_version == drawing.version == wanted, ezdxf_version)
    if version >= 15:
        r.check("handles are unique", len(set(drawing.handles)) == len(drawing.handles))
        r.check("$HANDSEED lies above every handle", drawing.handseed > max(drawing.handles, default=0))
    # GDAL builds splines from control points only and drops fit-point ones
    # with an error (OSGeo/gdal#10397); every other entity must come through.
    fit_splines = sum(c.kind == "fit" for c in drawing.curves)
    count, complaint = ogr_feature_count(path)
    r.check("ogrinfo reads every entity" + (" but the fit-point splines" if fit_splines else ""),
            count == len(drawing.kinds) - fit_splines, f"{count} of {len(drawing.kinds)}: {complaint}")
    return drawing


def drawing_scale(folder, auto):
    """The drawing scale as the CAD side hands it over: line 2 of dtm.tri or dtm.dat."""
    line = (folder / ("dtm.tri" if auto else "dtm.dat")).read_text(encoding="cp1252").splitlines()[1]
    return round(float(line.split()[0]))


def check_labels(r, values, curves, surface, scale):
    """Labels at the ends of master curves, along their end pieces, readable."""
    texts = [t for c in curves for t in c.labels]
    if values["labels"] != "1":
        r.check("no labels", not texts)
        return
    masters = [c for c in curves if c.master]
    if not masters:
        r.check("no labels without master curves", not texts)
        return
    height = TEXT_FACTORS[values["text_size"]] * scale / 1000
    faults = []
    for c in curves:
        if not c.master:
            if c.labels:
                faults.append(f"{len(c.labels)} labels on the auxiliary curve at {c.level}")
            continue
        ends = [c.points[-1]] if closed(c.points) else [c.points[-1], c.points[0]]
        if len(c.labels) != len(ends):
            faults.append(f"{len(c.labels)} labels on a curve at {c.level} with {len(ends)} open ends")
            continue
        for label, end, inward in zip(c.labels, ends, (c.points[-2::-1], c.points[1:])):
            z = c.level if values["curves_3d"] == "1" else 0.0
            if math.dist(label.point[:2], end) > 1e-6 or abs(label.point[2] - z) > 1e-9:
                faults.append(f"a label at {label.point} for the end {end} of {c.level}")
            if label.text != general(c.level) or label.layer != c.layer:
                faults.append(f"the label {label.text!r} on {label.layer} for {c.level} on {c.layer}")
            if abs(label.height - height) > 1e-9 or label.style != values["text_size"]:
                faults.append(f"a label {label.height} high in style {label.style}")
            if label.xdata != [(1002, "{"), (1000, general(c.level)), (1000, "MESTRA"), (1002, "}")]:
                faults.append(f"a label with extended data {label.xdata}")
            if not (0 <= label.rotation < 90 or 270 <= label.rotation < 360):
                faults.append(f"a label turned {label.rotation} degrees reads upside down")
            elif c.kind == "polyline":
                # Along the end piece, folded so as to read from below or the right.
                nearest = next((p for p in inward if math.dist(p, end) > 0), end)
                direction = math.degrees(math.atan2(nearest[1] - end[1], nearest[0] - end[0])) \
                    if nearest != end else 0.0
                turn = (label.rotation - direction) % 180
                # The written corners are rounded to 15 digits: a short end piece turns a little.
                if min(turn, 180 - turn) > max(1e-6, math.degrees(1e-7 / math.dist(nearest, end))):
                    faults.append(f"a label turned {label.rotation} on an end piece at {direction} degrees")
    r.check("labels sit on the ends of master curves only, with their elevation", not faults, "; ".join(faults[:4]))
    off = oracles.points_off_level([(c.level, [t.point[:2] for t in c.labels]) for c in masters], surface)
    r.check("labels lie on the surface at their level", not off, str(off[:3]))


def check_constraints(r, which, curves, faces, folder):
    """The limit, the exclusion areas and the break lines as the program takes
    them: each vertex moved onto the nearest surveyed point."""
    points = oracles.read_points(folder / "dtm.dat")
    taken = lambda name: [oracles.snapped(p, points) for p in oracles.read_polylines(folder / name)]
    drawn = [p for c in curves for p in c.points] + [t.point[:2] for c in curves for t in c.labels]
    sides = [(a[:2], b[:2]) for f in faces for a, b in zip(f, f[1:])]
    centres = [((a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3) for a, b, c, _ in faces]
    if "limit" in which:
        limit = taken("dtm.arr")[0]
        outside = [v for v in drawn if not oracles.inside(limit, *v) and not oracles.on_boundary(limit, *v)]
        r.check("no contour or label outside the limit", not outside, f"{len(outside)}, e.g. {outside[:3]}")
        r.check("every face lies inside the limit", all(oracles.inside(limit, *m) for m in centres))
        cut = oracles.crossing_line(sides, limit)
        r.check("no face side crosses the limit", not cut, f"{len(cut)}, e.g. {cut[:2]}")
    if "areas" in which:
        for area in taken("dtm.exc"):
            covered = [v for v in drawn if oracles.inside(area, *v) and not oracles.on_boundary(area, *v)]
            r.check("no contour or label inside the exclusion area", not covered,
                    f"{len(covered)}, e.g. {covered[:3]}")
            r.check("no face lies inside the exclusion area", not any(oracles.inside(area, *m) for m in centres))
            r.check("faces reach the exclusion area", any(oracles.on_boundary(area, *v[:2]) for f in faces for v in f))
    if "lines" in which:
        polylines = [c.points for c in curves if c.kind == "polyline"]
        pieces = [(p, q) for c in polylines for p, q in zip(c, c[1:])]
        for line in taken("dtm.obg"):
            cut = oracles.crossing_line(sides, line)
            r.check("no face side crosses the break line", not cut, str(cut[:2]))
            if polylines:
                bends = sum(oracles.on_boundary(line, *v) for contour in polylines for v in contour)
                r.check("contours meet the break line", bends > 0, str(bends))
                cut = oracles.crossing_line(pieces, line)
                r.check("no contour crosses the break line between two of its vertices", not cut, str(cut[:2]))


def check_export(r, case, folder, args, drawn_folder):
    r = Results(f"{case.name}, export", r.lines)
    run = run_batch(folder, [*args, "--export", str(folder / "modelo.mdt")])
    if not check_succeeded(r, run, folder, "modelo.mdt"):
        return
    r.check("export writes no drawing", not (folder / "dtm.dxf").exists())
    points, triangles, faults = read_terrain_model(folder / "modelo.mdt")
    r.check("the terrain model reads as its format says", not faults, "; ".join(faults))
    bad = [t for t in triangles if not all(1 <= p <= len(points) for p in t[:3])]
    r.check("its triangles name stored points", not bad, str(bad[:3]))
    if bad or not triangles:
        return
    r.check("its neighbours are the triangles across each side", not neighbour_faults(triangles),
            "; ".join(neighbour_faults(triangles)))
    model = Counter(triangle_key([points[p - 1] for p in t[:3]]) for t in triangles)
    if case.surface == "dtm.tri":
        _, expected = read_prepared_triangulation(folder / "dtm.tri")
        r.check("its triangles are those of dtm.tri", model == Counter(map(triangle_key, expected)))
    else:
        faces = [f.corners for f in read_drawing(str(drawn_folder / "dtm.dxf")).faces]
        r.check("its triangles are the faces of the drawing", model == Counter(map(triangle_key, faces)),
                f"{sum(model.values())} triangles, {len(faces)} faces")


def numbered_faces_case(version):
    """Triangle numbers are a window switch dtm-batch does not offer: the faces
    with numbers come from the drawing tool of the reader tests."""
    r = Results(f"faces with numbers, version {version}")
    with tempfile.TemporaryDirectory() as work:
        shutil.copytree(pathlib.Path(data) / "small_survey", work, dirs_exist_ok=True)
        run = subprocess.run([write_drawing, work, str(version), "--numbers"], capture_output=True, text=True)
        if not r.check("the drawing is written", run.returncode == 0, run.stderr):
            return r.lines
        drawing = check_readers(r, f"{work}/dtm.dxf", version)
        faces = drawing.faces
        r.check("every surface triangle is drawn", len(faces) == int(run.stdout.strip()))
        r.check("every face is followed by its number", all(f.number for f in faces) and not drawing.strays)
        faults = []
        numbers = []
        for f in faces:
            if not f.number:
                continue
            a, b, c = f.corners[:3]
            centre = ((a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3)
            n = f.number
            if math.dist(n.point[:2], centre) > 1e-6 or n.point[2] != 0:
                faults.append(f"number {n.text} at {n.point}, the centroid is {centre}")
            if n.layer != "TEXTOTRI" or n.rotation != 0 or abs(n.height - 2.0) > 1e-9 or n.style != "2mm" or n.xdata:
                faults.append(f"number {n.text}: {n.layer}, {n.rotation}, {n.height}, {n.style}, {n.xdata}")
            numbers.append(int(n.text) if n.text.isdigit() else -1)
        r.check("each number at its face's centroid, on TEXTOTRI", not faults, "; ".join(faults[:3]))
        r.check("the numbers grow from face to face", numbers and numbers[0] >= 1 and
                all(a < b for a, b in zip(numbers, numbers[1:])), str(numbers[:10]))
    return r.lines


def planted_faults_case():
    """The oracles on a square of two triangles, z = x + y, where the level 5
    runs (5, 0), (2.5, 2.5), (0, 5): each fault planted is seen, the true
    contour passes."""
    r = Results("the oracles")
    at = lambda *points: [(660000 + x, 7196000 + y) for x, y in points]
    a, b, c, d = ((660000 + x, 7196000 + y, x + y) for x, y in ((0, 0), (10, 0), (10, 10), (0, 10)))
    surface = oracles.Surface([(a, b, c), (a, c, d)])
    true = at((5, 0), (2.5, 2.5), (0, 5))
    seen = lambda curves: any(oracles.polyline_faults(curves, surface)[:2]) or \
        oracles.missing_crossings(curves, surface, [5.0]) or oracles.contour_crossings(curves)
    r.check("pass the true contour", not seen([(5.0, true)]))
    for fault, curves in (("a vertex 1 cm off its edge", [(5.0, at((5, 0.01), (2.5, 2.5), (0, 5)))]),
                          ("a piece across two triangles", [(5.0, at((5, 0), (0, 5)))]),
                          ("a contour at the wrong level", [(6.0, true)]),
                          ("a crossing missed", [(5.0, true[:2])]),
                          ("two contours crossing", [(5.0, true), (5.0, at((0, 0), (5, 5)))]),
                          ("a contour drawn twice", [(5.0, true), (5.0, true[::-1])])):
        r.check(f"see {fault}", seen(curves))
    r.check("see a spline point off its level", oracles.points_off_level([(5.0, at((4, 4)))], surface))
    r.check("see a piece crossing the break line", oracles.crossing_line([at((0, 5), (5, 0))], at((0, 0), (5, 5))))
    kite = [(0, 0), (10, 0), (5, 2), (5, -2)]
    flat = lambda *corners: [tuple((x, y, 0) for x, y in corners)]
    r.check("pass a Delaunay triangulation",
            not oracles.delaunay_faults(flat(kite[0], kite[3], kite[2]) + flat(kite[1], kite[2], kite[3]), kite))
    r.check("see a triangulation that is not Delaunay",
            oracles.delaunay_faults(flat(kite[0], kite[1], kite[2]) + flat(kite[0], kite[1], kite[3]), kite))
    # Two triangles sharing the side 1-3, numbered 5 and 7 in the store.
    second = (1, 3, 4, 5, -1, -1)
    r.check("pass neighbours across the shared side", not neighbour_faults([(1, 2, 3, -1, -1, 7), second]))
    r.check("see a neighbour across the wrong side", neighbour_faults([(1, 2, 3, -1, 7, -1), second]))
    return r.lines


def failing_case(name, fixture, args):
    """A start mode without its file: nothing written, "0" for the CAD side."""
    r = Results(name)
    with tempfile.TemporaryDirectory() as work:
        folder = pathlib.Path(work)
        if fixture:
            FIXTURES[fixture](folder, 15)
        (folder / "dtm.dxf").write_bytes(b"previous\r\n")
        check_failed(r, run_batch(folder, [a.replace("{work}", work) for a in args]), folder)
    return r.lines


def main():
    tasks = [(planted_faults_case,)]
    tasks += [(draw_case, case) for case in CASES if case.quick or not quick]
    tasks += [(numbered_faces_case, version) for version in ((15,) if quick else (15, 14))]
    tasks += [(failing_case, "REINTERPOLAR without dtm.tri", None, ["REINTERPOLAR"]),
              (failing_case, "Arquivo, a point cloud that is not there", "imported",
               ["Arquivo", "--nuvem", "--importar", "{work}/nuvem.txt"])]
    print(f"   dtm-batch {'makes' if SELF_CHECKS else 'offers no'} self-checks (--check)")
    failures = 0
    with concurrent.futures.ProcessPoolExecutor(min(2, os.cpu_count() or 1)) as pool:
        for lines in pool.map(run_task, tasks):
            for ok, what, detail in lines:
                if ok is None:
                    print("   " + what)
                    continue
                print(("ok: " if ok else "FAILED: ") + what + ("" if ok else " " + detail))
                failures += not ok
    print(f"{failures} failed")
    return 1 if failures else 0


def run_task(task):
    function, *args = task
    try:
        return function(*args)
    except Exception:  # a check that breaks fails its own case, not the others
        name = ", ".join(getattr(a, "name", str(a)) for a in args)
        return [(False, f"{function.__name__}({name}) ends in an exception", traceback.format_exc()[-1500:])]


if __name__ == "__main__":
    sys.exit(main())
