#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own.

The layers, lowest first: base/; the stages tin/, input/, contour/, dxf/
(data flows loaders -> store -> tracing -> writers, so a stage includes only
the stages before it); the calculation run/; gis/, the writer of other
programs' formats through their libraries, beside the engine rather than in
it; the front ends window/ and batch/, which never include each other. The engine (base, stages,
calculation) never includes a Qt header.
"""
import pathlib
import re
import sys

ALLOWED = {
    "base": {"base"},
    "tin": {"base", "tin"},
    "input": {"base", "tin", "input"},
    "contour": {"base", "tin", "contour"},
    "dxf": {"base", "tin", "contour", "dxf"},
    "run": {"base", "tin", "input", "contour", "dxf", "run"},
    "gis": {"base", "tin", "contour", "dxf", "gis"},
    "window": {"base", "tin", "input", "contour", "dxf", "run", "window"},
    "batch": {"base", "tin", "input", "contour", "dxf", "run", "gis", "batch"},
}
ENGINE = {"base", "tin", "input", "contour", "dxf", "run"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def main(root: pathlib.Path) -> int:
    faults = []
    for folder, allowed in ALLOWED.items():
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in {".h", ".cpp"}:
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                kind, header = m.groups()
                where = f"{path.relative_to(root)}:{number}"
                if kind == '"':
                    top = header.split("/", 1)[0]
                    if "/" in header and top in ALLOWED and top not in allowed:
                        faults.append(f"{where}: {folder}/ includes \"{header}\" of {top}/")
                elif folder in ENGINE and re.match(r"Q[A-Za-z]", header):
                    faults.append(f"{where}: the engine includes the Qt header <{header}>")
    for fault in faults:
        print(fault)
    print(f"layers: {len(faults)} include(s) against the layers")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()))
