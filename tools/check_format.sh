#!/usr/bin/env bash
# Fails when a C++ source differs from .clang-format; with --fix, formats them.
set -euo pipefail
root=${1:-$(dirname "$0")/..}
[ "${1:-}" = "--fix" ] && root=$(dirname "$0")/..
cd "$root"
mapfile -t files < <(find base input tin contour dxf run window batch tests bench tools \
    -name '*.h' -o -name '*.cpp' | sort)
if [ "${1:-}" = "--fix" ] || [ "${2:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
clang-format --dry-run --Werror "${files[@]}"
echo "format: ${#files[@]} files as .clang-format has them"
