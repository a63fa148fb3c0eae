#!/usr/bin/env bash
# Draws the picture of the README: builds the program, runs dtm-batch on a copy
# of the example survey (with the example's own files, so the default
# settings) and renders the drawing dtm.dxf to a PNG with ezdxf's drawing
# add-on and matplotlib (tools/render_drawing.py).
#
#   tools/render_example.sh [OUT.png]     (default: docs/images/example-survey.png)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/images/example-survey.png}"
. tools/ensure_packages.sh
ensure_packages cmake g++ ninja-build python3 python3-ezdxf python3-matplotlib python3-pil

cmake --preset release >/dev/null
cmake --build --preset release

work=build/release/example-render
rm -rf "$work"
mkdir -p "$work" "$(dirname "$out")"
cp -r examples/survey/. "$work/"
./build/release/dtm-batch --folder "$work" --quiet

# Debian's Python, which has the packages above, even when another python3
# comes first in PATH. The detail shows the master labels on the western hill.
/usr/bin/python3 tools/render_drawing.py "$work" "$out" 660200,7196615,47
echo "Picture: $out ($(stat -c %s "$out") bytes)"
