# Sourced by the batch test scripts: a scratch folder removed at exit, and
# check DESCRIPTION CONDITION... printing "ok:" or "FAILED:" and counting.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { # description, condition...
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
