# Sourced by the window's shell tests: common.sh NAME VIEW_WINDOW. Sets VW, a work folder WORK
# that is removed on exit (also the line-information cache, so every run indexes afresh), the
# failure counter with its helpers and the digit grouping of the status texts.
set -u
VW=$2
WORK=$(mktemp -d "${TMPDIR:-/tmp}/view_window-$1-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
export XDG_CACHE_HOME=$WORK/cache
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export XDG_RUNTIME_DIR=$WORK/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_eq() { [ "$1" == "$2" ] || fail "$3: got [$1], expected [$2]"; }
expect_match() { grep -qE -- "$2" <<< "$1" || fail "$3: [$1] does not match [$2]"; }
# 1234567 -> 1.234.567
grouped() { sed -e ':a' -e 's/\([0-9]\)\([0-9]\{3\}\)\($\|\.\)/\1.\2\3/' -e 'ta' <<< "$1"; }
# The last status text of a kind (size, position, temporary, status) in the output.
last_text() { grep "^$1: " <<< "$2" | tail -1 | cut -d' ' -f2-; }
finish() {
    [ "$failures" -eq 0 ] && echo "all passed" && exit 0
    echo "$failures failed"
    exit 1
}
