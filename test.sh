#!/usr/bin/env bash
# Builds and runs every test: the normal build; the Windows executables from the
# MinGW-w64 cross compiler, run under Wine against the normal build; the unit
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer, so memory
# faults fail; then every reader and the whole run under libFuzzer for a
# bounded time.
set -euo pipefail
cd "$(dirname "$0")"
. tools/ensure_packages.sh
ensure_packages cmake g++ ninja-build clang-format libgtest-dev libbenchmark-dev locales python3-ezdxf python3-numpy python3-scipy gdal-bin libgdal-dev python3-gdal \
    qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev qt6-translations-l10n \
    xvfb xauth openbox g++-mingw-w64-x86-64-posix wine wine64 clang libclang-rt-14-dev strace

# A comma-decimal locale, so the test that runs the number forms under one runs.
if ! locale -a 2>/dev/null | grep -qi '^pt_BR\.utf-\?8$'; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo localedef -i pt_BR -f UTF-8 pt_BR.UTF-8 || echo "pt_BR.UTF-8 not available: the locale test is skipped"
fi

jobs=$(nproc)
for preset in test windows asan; do
    echo "== $preset build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done

echo "== fuzz"
tools/run_fuzzers.sh 20
