#!/usr/bin/env bash
# The main window on the example survey, in Portuguese, Spanish and English,
# on a 1024 x 768 virtual screen (Xvfb, framed by the openbox window manager):
# docs/main-window-pt.png, docs/main-window-es.png, docs/main-window-en.png.
# Run after the test build: tools/screenshots.sh [path of dtm_window_tests]
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/ensure_packages.sh
ensure_packages xvfb xauth openbox
tests=${1:-build/test/tests/dtm_window_tests}
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    openbox & wm=$!
    sleep 1 # the window manager is up before the window opens
    status=0
    QT_QPA_PLATFORM=xcb DTM_SCREENSHOTS="$1" DTM_EXAMPLE="$2" "$3" screenshots || status=$?
    kill $wm
    exit $status' _ "$PWD/docs" "$PWD/examples/survey" "$tests"
