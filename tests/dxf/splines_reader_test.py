#!/usr/bin/env python3
"""Opens drawings of contour splines, control points and fit points, in ezdxf:
the audit must be clean and ezdxf must read the points and knots the groups
announce.

usage: splines_reader_test.py WRITE_SPLINES_TOOL
"""
import subprocess
import sys
import tempfile

import ezdxf

tool = sys.argv[1]
failures = []


def check(what, ok, detail=""):
    print(("ok: " if ok else "FAILED: ") + what + ("" if ok else " " + detail))
    if not ok:
        failures.append(what)


def announced(path, code):
    """The values of one group code in every SPLINE, in order, read from the raw lines."""
    lines = [line.rstrip("\r\n") for line in open(path, encoding="cp1252")]
    out, inside = [], False
    for k in range(0, len(lines) - 1, 2):
        if lines[k].strip() == "0":
            inside = lines[k + 1] == "SPLINE"
        elif inside and lines[k].strip() == str(code):
            out.append(int(lines[k + 1]))
    return out


for kind, name in ((1, "control points"), (2, "fit points")):
    with tempfile.TemporaryDirectory() as work:
        run = subprocess.run([tool, work, str(kind)], capture_output=True, text=True)
        check(f"{name}: the drawing is written", run.returncode == 0, run.stderr)
        if run.returncode != 0:
            continue
        path = f"{work}/dtm.dxf"
        doc = ezdxf.readfile(path)
        auditor = doc.audit()
        check(f"{name}: ezdxf's audit finds nothing to report or fix",
              not auditor.has_errors and not auditor.has_fixes,
              "; ".join(str(e.message) for e in (auditor.errors + auditor.fixes)[:5]))
        splines = list(doc.modelspace().query("SPLINE"))
        check(f"{name}: ezdxf reads every spline", len(splines) == int(run.stdout),
              f"{len(splines)} != {run.stdout.strip()}")
        check(f"{name}: every spline is cubic, on the master layer, with its elevation",
              all(s.dxf.degree == 3 and s.dxf.layer == "Curvas_Mestras"
                  and [t.value for t in s.get_xdata("CURVAS")] == ["{", "720", "MESTRA", "}"]
                  for s in splines))
        closed = [s.closed for s in splines]
        check(f"{name}: only the square is closed", closed == [False, True, False, False, False],
              str(closed))
        if kind == 1:
            counts = [len(s.control_points) for s in splines]
            check("control points: as many as group 73 announces", counts == announced(path, 73),
                  f"{counts} != {announced(path, 73)}")
            check("control points: as many knots as group 72 announces, points + 4",
                  [len(s.knots) for s in splines] == announced(path, 72)
                  and all(len(s.knots) == len(s.control_points) + 4 for s in splines))
            try:
                ends = [s.construction_tool().point(s.knots[-1]) for s in splines]
                check("control points: each curve ends at its last traced point",
                      all(abs(e.x - s.control_points[-1][0]) < 1e-6 and abs(e.y - s.control_points[-1][1]) < 1e-6
                          for e, s in zip(ends, splines)))
            except Exception as error:  # noqa: BLE001
                check("control points: ezdxf evaluates the curves", False, repr(error))
        else:
            counts = [len(s.fit_points) for s in splines]
            check("fit points: as many as group 74 announces", counts == announced(path, 74),
                  f"{counts} != {announced(path, 74)}")
            check("fit points: no control points and no knots",
                  all(len(s.control_points) == 0 and len(s.knots) == 0 for s in splines))

print(f"{len(failures)} failed")
sys.exit(1 if failures else 0)
