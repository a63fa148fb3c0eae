#!/usr/bin/env python3
"""dtm-batch --gis: the drawn contours in GIS formats, read back by GDAL.

The example survey (control-point splines) and generated surveys (fit-point
splines, polylines) are written as GeoPackage, Shapefile and GeoJSON beside
the drawing of the same run. Every file is read with GDAL's own reader (and
ogrinfo) and held to the drawing as ezdxf reads it: one feature per curve of
every level and layer, 3D lines with every vertex at the curve's elevation,
elev, master (the master layer, and elevations that are multiples of the
master interval) and closed as the drawing has them, the coordinate system
as given and none claimed without --srs. A polyline's vertices are the
drawing's; a spline's are the curve as SciPy evaluates it from the drawing's
points (fit-point splines as ezdxf builds them), at $SPLINESEGS points of
equal parameter in every knot interval. Refused inputs (an extension no
format has, a coordinate system GDAL does not know, a missing folder) end
with their message and leave no file, and a failed run leaves no part of a
Shapefile's set.

usage: gis_readers_test.py DTM_BATCH DTM_MAKE_SURVEY EXAMPLE_SURVEY CROSSINGS_TOOL
"""
import json
import math
import pathlib
import shutil
import subprocess
import sys
import tempfile

import ezdxf
import numpy as np
from osgeo import ogr

batch, make_survey, example, tool = sys.argv[1:5]
sys.path.insert(0, str(pathlib.Path(tool).parent))
import spline_crossings as crossings_tool  # noqa: E402

ogr.UseExceptions()
MASTER_LAYER, MASTER_INTERVAL = "Curvas_Mestras", 5.0  # the example's settings
SAME = 1e-5  # metres: our evaluation and SciPy's agree this closely at survey coordinates
failures = []


def check(what, ok, detail=""):
    print(("ok: " if ok else "FAILED: ") + what + ("" if ok else " " + str(detail)))
    if not ok:
        failures.append(what)


def with_curves(folder, kind, degree):
    """The settings the example runs with, with another curve kind (0
    polylines, 1 control points, 2 fit points) and smoothing degree."""
    (folder / "dtm.cfg").write_bytes(
        ("Triangulacao\r\n252\r\n5\r\nCurvas_Mestras\r\n32\r\n1\r\nCurvas_Auxiliares\r\n42\r\n"
         "500000\r\n5\r\n2mm\r\n1\r\n1\r\n0\r\n1\r\n1\r\n%d\r\n%d\r\n" % (kind, degree)).encode())


def run(folder, *args):
    return subprocess.run([batch, "--quiet", "--folder", str(folder), *args],
                          capture_output=True, text=True)


def drawn_curves(path):
    """(elevation, layer, closed, points) of every contour of the drawing,
    points being the polyline's vertices or the spline's Bezier spans."""
    doc = ezdxf.readfile(path)
    segments = doc.header.get("$SPLINESEGS", 8)
    curves = []
    for e in doc.modelspace().query("SPLINE LWPOLYLINE"):
        z = crossings_tool.elevation_of(e)
        if z is None:
            continue
        if e.dxftype() == "LWPOLYLINE":
            p = np.array([(x, y) for x, y, *_ in e.get_points()])
            closed = bool(np.all(np.abs(p[0] - p[-1]) < 0.001))
            curves.append((z, e.dxf.layer, closed, ("polyline", p)))
        else:
            if e.fit_point_count():
                spans, _ = crossings_tool.fit_point_spans([ezdxf.math.Vec3(p) for p in e.fit_points])
            else:
                spans, _ = crossings_tool.bezier_spans(
                    e.knots, [(p[0], p[1]) for p in e.control_points])
            curves.append((z, e.dxf.layer, e.closed, ("spline", spans)))
    return curves, segments


def flattened(spans, segments):
    """Every Bezier span at `segments` steps of equal parameter."""
    t = np.arange(1, segments + 1) / segments
    b = np.stack([(1 - t) ** 3, 3 * t * (1 - t) ** 2, 3 * t ** 2 * (1 - t), t ** 3], axis=1)
    inner = np.einsum("tk,skd->std", b, spans).reshape(-1, 2)
    return np.vstack([spans[0, 0], inner])


def features(path):
    ds = ogr.Open(str(path))
    layer = ds.GetLayer(0)
    found = []
    for f in layer:
        g = f.GetGeometryRef()
        found.append((f.GetField("elev"), f.GetField("master"), f.GetField("layer"),
                      f.GetField("closed"), g.GetGeometryType(), np.array(g.GetPoints())))
    srs = layer.GetSpatialRef()
    return found, (srs.GetAuthorityCode(None) if srs else None)


def compare(name, folder, gis, srs):
    drawing, segments = drawn_curves(folder / "dtm.dxf")
    found, code = features(gis)
    key = lambda z, layer: (round(z, 6), layer)  # noqa: E731
    count = lambda items: {k: sum(1 for i in items if i == k) for k in set(items)}  # noqa: E731
    check(f"{name}: one feature per curve of every level and layer ({len(drawing)})",
          count([key(c[0], c[1]) for c in drawing]) == count([key(f[0], f[2]) for f in found]))
    check(f"{name}: 3D line strings", all(f[4] == ogr.wkbLineString25D for f in found),
          {ogr.GeometryTypeToName(f[4]) for f in found})
    check(f"{name}: every vertex at its elevation",
          all(f[5].shape[1] == 3 and np.all(f[5][:, 2] == f[0]) for f in found))
    check(f"{name}: master on the master layer and at multiples of its interval",
          all(bool(f[1]) == (f[2] == MASTER_LAYER) ==
              (math.remainder(f[0], MASTER_INTERVAL) == 0) for f in found))
    if not (gis.suffix == ".geojson" and srs is None):  # read as WGS 84 whatever it holds
        check(f"{name}: the coordinate system as given", code == srs, (code, srs))
    # Each feature is the drawing's curve that starts where it starts.
    by_start = {}
    for z, layer, closed, shape in drawing:
        start = shape[1][0] if shape[0] == "polyline" else shape[1][0, 0]
        by_start.setdefault(key(z, layer), []).append((start, closed, shape))
    worst, unmatched, wrong_closed, wrong_count = 0.0, 0, 0, 0
    for z, _, layer, closed, _, points in found:
        xy = points[:, :2]
        near = [c for c in by_start.get(key(z, layer), [])
                if np.max(np.abs(c[0] - xy[0])) < SAME]
        if not near:
            unmatched += 1
            continue
        _, drawn_closed, (kind, shape) = near[0]
        wrong_closed += bool(closed) != bool(drawn_closed)
        expected = shape if kind == "polyline" else flattened(shape, segments)
        if len(expected) != len(xy):
            wrong_count += 1
            continue
        worst = max(worst, float(np.max(np.hypot(*(expected - xy).T))))
    check(f"{name}: every feature starts where a curve of its level starts", unmatched == 0,
          unmatched)
    check(f"{name}: closed as drawn", wrong_closed == 0, wrong_closed)
    check(f"{name}: polylines' vertices, and splines at {segments} points a knot interval",
          wrong_count == 0, wrong_count)
    check(f"{name}: every vertex on the drawn curve", worst < SAME, f"{worst:.3g} m off")
    info = subprocess.run(["ogrinfo", "-so", "-al", str(gis)], capture_output=True, text=True)
    check(f"{name}: ogrinfo reads {len(found)} 3D line strings",
          "Geometry: 3D Line String" in info.stdout and
          f"Feature Count: {len(found)}" in info.stdout, info.stdout + info.stderr)


def left_over(folder, before):
    return sorted(set(p.name for p in folder.iterdir()) - before)


def main():
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        surveys = {}
        surveys["example"] = work / "example"
        shutil.copytree(example, surveys["example"])
        for name, kind in (("fit", 2), ("polylines", 0)):
            folder = work / name
            subprocess.run([make_survey, "--points", "3000", "--seed", "5", "--constraints",
                            "--out", str(folder)], check=True, capture_output=True)
            with_curves(folder, kind, 3)
            surveys[name] = folder
        cases = [("example", "curvas.gpkg", "31983"), ("example", "curvas.shp", None),
                 ("example", "curvas.geojson", "31983"), ("fit", "curvas.gpkg", None),
                 ("fit", "curvas.shp", "31983"), ("polylines", "curvas.geojson", None),
                 ("polylines", "curvas.gpkg", "31983")]
        for survey, file, srs in cases:
            folder = surveys[survey]
            out = work / "gis" / survey / file
            out.parent.mkdir(parents=True, exist_ok=True)
            done = run(folder, "--gis", str(out), *(["--srs", "EPSG:" + srs] if srs else []))
            name = f"{survey} {out.suffix}"
            check(f"{name}: dtm-batch done", done.returncode == 0, done.stderr)
            if done.returncode == 0:
                compare(name, folder, out, srs)
            if out.suffix == ".geojson" and srs is None:
                # GDAL reads a GeoJSON without crs as WGS 84: none must be written.
                check(f"{name}: no crs claimed", "crs" not in json.loads(out.read_text()))
            check(f"{name}: nothing beside the file",
                  sorted(p.name for p in out.parent.iterdir() if p.stem != "curvas") == [])

        # A format whose lines are a column of their own: CSV keeps them as WKT.
        table = work / "gis" / "curvas.csv"
        run(surveys["example"], "--gis", str(table))
        data = ogr.Open(str(table))
        kinds = [f.GetGeometryRef() and f.GetGeometryRef().GetGeometryType()
                 for f in data.GetLayer(0)]
        check("example .csv: every curve with its 3D line",
              len(kinds) == len(drawn_curves(surveys["example"] / "dtm.dxf")[0]) and
              all(k == ogr.wkbLineString25D for k in kinds), kinds[:3])
        del data

        # Refused before the run: the message, the status and no file.
        folder = surveys["example"]
        target = work / "refused"
        target.mkdir()
        for args, status, says in (
                (["--gis", str(target / "c.xyz")], 2, "não é de um formato vetorial"),
                (["--gis", str(target / "c")], 2, "não é de um formato vetorial"),
                (["--gis", str(target / "c.gpkg"), "--srs", "EPSG:99999"], 2,
                 "não reconhece o sistema de coordenadas"),
                (["--gis", str(target / "c.gpkg"), "--srs", "not a system"], 2,
                 "não reconhece o sistema de coordenadas"),
                (["--srs", "EPSG:31983"], 2, "--srs é o sistema de coordenadas de --gis"),
                (["--gis", str(target / "c.gpkg"), "--export", str(target / "m.mdt")], 2,
                 "--export não desenha curvas"),
                (["--gis", str(target / "missing" / "c.shp")], 1,
                 "não foi possível criar o arquivo"),
                (["--gis", str(target / "pasta.gpkg")], 1, "é uma pasta")):
            drawing = (folder / "dtm.dxf").read_bytes()
            if "pasta" in args[1]:
                (target / "pasta.gpkg").mkdir()
            done = run(folder, *args)
            if "pasta" in args[1]:
                (target / "pasta.gpkg").rmdir()  # fails unless left empty
            what = " ".join(a.replace(str(target) + "/", "") for a in args)
            check(f"refused {what}: status {status} and its message",
                  done.returncode == status and says in done.stderr,
                  (done.returncode, done.stderr[:300]))
            check(f"refused {what}: no file, the drawing untouched",
                  not any(target.iterdir()) and (folder / "dtm.dxf").read_bytes() == drawing,
                  [p.name for p in target.iterdir()])

        # A run that fails after the Shapefile is begun leaves no part of it,
        # and the earlier set, with its .prj, as it was.
        shp = target / "c.shp"
        run(folder, "--gis", str(shp), "--srs", "EPSG:31983")
        before = {p.name: p.read_bytes() for p in target.iterdir()}
        check("the Shapefile's set with its .prj", ".prj" in {pathlib.Path(n).suffix for n in before},
              sorted(before))
        # The drawing cannot take its place: the run fails after the curves.
        (folder / "dtm.dxf").unlink()
        (folder / "dtm.dxf").mkdir()
        done = run(folder, "--gis", str(shp))
        check("a failed run fails", done.returncode == 1, (done.returncode, done.stderr[:300]))
        check("a failed run leaves the earlier set as it was",
              {p.name: p.read_bytes() for p in target.iterdir()} == before,
              sorted(p.name for p in target.iterdir()))
        (folder / "dtm.dxf").rmdir()
        done = run(folder, "--gis", str(shp))
        check("a new set without --srs leaves no .prj of the old one",
              done.returncode == 0 and not (target / "c.prj").exists(),
              sorted(p.name for p in target.iterdir()))

    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
