#!/usr/bin/env bash
# Builds the program and runs dtm-batch on the bundled example survey.
# The example is copied first, so the run leaves the repository untouched.
set -euo pipefail
cd "$(dirname "$0")"
. tools/ensure_packages.sh
ensure_packages cmake g++ ninja-build libgdal-dev

cmake --preset release >/dev/null
cmake --build --preset release

work=build/release/example-run
rm -rf "$work"
mkdir -p "$work"
cp -r examples/survey/. "$work/"
./build/release/dtm-batch --folder "$work" "$@"
echo "Run status (dtm.esp): $(cat "$work/dtm.esp")"
echo "Drawing: $work/dtm.dxf"
