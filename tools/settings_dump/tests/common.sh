# Shared by the settings_dump tests: a private home, the driver and its field checks.
set -u
DUMP="$1"
WORK=$(mktemp -d)
trap 'chmod -R u+w "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT
export HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/data" XDG_CONFIG_HOME="$WORK/home/config"
export XDG_RUNTIME_DIR="$WORK/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
HERE=$(cd "$(dirname "$0")" && pwd)
FAILED=0

fail() { echo "FAIL: $*"; FAILED=1; }

# The line of the N-th (from 1) row with an id in a dump: "level id name value kind state grey".
row() { awk -F'\t' -v id="$2" -v n="${3:-1}" '$2 == id && ++seen == n { print; exit }' "$1"; }

# expect FILE ID N EXPECTED: the row's fields joined by '|'.
expect() {
    got=$(row "$1" "$2" "$3" | tr '\t' '|')
    [ "$got" = "$4" ] || fail "row $2 #$3: got '$got', want '$4'"
}

finish() {
    [ "$FAILED" = 0 ] && echo "PASS"
    exit "$FAILED"
}
