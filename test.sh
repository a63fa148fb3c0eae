#!/usr/bin/env bash
# Builds and runs every test: the normal build, then the unit tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, so memory faults fail.
set -euo pipefail
cd "$(dirname "$0")"
. tools/ensure_packages.sh
ensure_packages cmake g++ ninja-build libgtest-dev libbenchmark-dev

jobs=$(nproc)
for preset in test asan; do
    echo "== $preset build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done
