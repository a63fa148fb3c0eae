#!/usr/bin/env python3
"""Opens drawings of both versions, with faces and triangle numbers, in two
independent DXF readers: ezdxf (with its audit) and GDAL's ogrinfo.

The drawing dtm-batch writes for the example survey is opened the same way.

usage: real_readers_test.py WRITE_DRAWING_TOOL SURVEY_DIR DTM_BATCH EXAMPLE_DIR
"""
import re
import shutil
import subprocess
import sys
import tempfile

import ezdxf

tool, survey, batch, example = sys.argv[1:5]
failures = []


def check(what, ok, detail=""):
    print(("ok: " if ok else "FAILED: ") + what + ("" if ok else " " + detail))
    if not ok:
        failures.append(what)


for version in (14, 15):
    with tempfile.TemporaryDirectory() as work:
        shutil.copytree(survey, work, dirs_exist_ok=True)
        run = subprocess.run([tool, work, str(version), "--numbers"], capture_output=True, text=True)
        check(f"v{version}: the drawing is written", run.returncode == 0, run.stderr)
        if run.returncode != 0:
            continue
        faces = int(run.stdout.strip())
        path = f"{work}/dtm.dxf"

        doc = ezdxf.readfile(path)
        msp = doc.modelspace()
        check(f"v{version}: ezdxf reads every face", len(msp.query("3DFACE")) == faces,
              f"{len(msp.query('3DFACE'))} != {faces}")
        check(f"v{version}: ezdxf reads every number", len(msp.query("TEXT")) == faces)
        layers = {e.dxf.layer for e in msp}
        check(f"v{version}: faces and numbers on their layers", layers == {"Triangulacao", "TEXTOTRI"},
              str(layers))
        first = msp.query("3DFACE").first
        check(f"v{version}: a face carries its application name",
              first.has_xdata("TRIANGULACAO") if version >= 15 else True)
        if version >= 15:
            auditor = doc.audit()
            check("v15: ezdxf's audit finds nothing to report or fix",
                  not auditor.has_errors and not auditor.has_fixes,
                  "; ".join(str(e.message) for e in (auditor.errors + auditor.fixes)[:5]))
            seed = int(doc.header["$HANDSEED"], 16)
            handles = [int(e.dxf.handle, 16) for e in msp]
            check("v15: $HANDSEED lies above every handle", seed > max(handles),
                  f"{seed:X} <= {max(handles):X}")
            check("v15: handles are unique", len(set(handles)) == len(handles))

        ogr = subprocess.run(["ogrinfo", "-ro", "-al", "-so", path], capture_output=True, text=True)
        count = re.search(r"Feature Count: (\d+)", ogr.stdout)
        check(f"v{version}: ogrinfo reads the drawing", ogr.returncode == 0 and count is not None,
              ogr.stderr[-500:])
        if count:
            check(f"v{version}: ogrinfo counts faces and numbers", int(count.group(1)) == 2 * faces,
                  f"{count.group(1)} != {2 * faces}")

def open_in_both(label, path, faces, curves):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    # The short R12 frame has no tables, so its texts name a style it does not define.
    fixes = [f for f in auditor.fixes if doc.dxfversion != "AC1009" or "undefined text style" not in f.message]
    check(f"{label}: ezdxf's audit finds nothing to report or fix",
          not auditor.has_errors and not fixes,
          "; ".join(str(e.message) for e in (auditor.errors + fixes)[:5]))
    msp = doc.modelspace()
    check(f"{label}: ezdxf reads every face", len(msp.query("3DFACE")) == faces)
    check(f"{label}: ezdxf reads every contour", len(msp.query("SPLINE LWPOLYLINE")) == curves,
          f"{len(msp.query('SPLINE LWPOLYLINE'))} != {curves}")
    check(f"{label}: master curves carry labels", len(msp.query("TEXT")) > 0)
    ogr = subprocess.run(["ogrinfo", "-ro", "-al", "-so", path], capture_output=True, text=True)
    count = re.search(r"Feature Count: (\d+)", ogr.stdout)
    check(f"{label}: ogrinfo reads every entity", count is not None and int(count.group(1)) == len(msp),
          ogr.stdout[-300:] + ogr.stderr[-300:])


# Polylines and control-point splines in the full frame, polylines in the short one.
for version, kind in (("15", "0"), ("15", "1"), ("14", "0")):
    with tempfile.TemporaryDirectory() as work:
        shutil.copytree(example, work, dirs_exist_ok=True)
        with open(f"{work}/dtm.dat", "rb") as f:
            points = f.read().split(b"\r\n", 1)[1]
        with open(f"{work}/dtm.dat", "wb") as f:
            f.write(version.encode() + b"\r\n" + points)
        settings = ["Triangulacao", "252", "5", "Curvas_Mestras", "32", "1", "Curvas_Auxiliares", "42",
                    "500000", "5", "2mm", "1", "1", "0", "1", "1", kind, "4"]
        with open(f"{work}/dtm.cfg", "w", newline="\r\n") as cfg:
            cfg.write("\n".join(settings) + "\n")
        run = subprocess.run([batch, "--folder", work, "--quiet"], capture_output=True, text=True)
        summary = re.search(r"Concluído: \d+ pontos, (\d+) triângulos, \d+ níveis, (\d+) curvas", run.stdout)
        check(f"dtm-batch calculates the example (version {version}, segments {kind})", run.returncode == 0 and summary is not None,
              run.stdout + run.stderr)
        if summary:
            open_in_both(f"dtm-batch example (version {version}, segments {kind})", f"{work}/dtm.dxf", int(summary.group(1)),
                         int(summary.group(2)))

print(f"{len(failures)} failed")
sys.exit(1 if failures else 0)
