# Sourced by the driver's shell tests: common.sh NAME VLF. Sets VLF, a work folder WORK that is
# removed on exit, and the failure counter with its helpers.
set -u
VLF=$2
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vlf-$1-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_eq() { [ "$1" == "$2" ] || fail "$3: got [$1], expected [$2]"; }
