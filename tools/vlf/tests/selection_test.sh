#!/usr/bin/env bash
# Drives vlf select: selections applied in order give the expected ranges and copied lines.
source "$(dirname "$0")/common.sh" select "$1"

for i in 0 1 2 3 4 5 6 7 8 9; do echo "line $i"; done > "$WORK/log"

# check NAME EXPECTED-OUTPUT ARGS...
check() {
    local name=$1 want=$2; shift 2
    local got
    got=$("$VLF" select "$WORK/log" "$@" | tr -d '\r') || { fail "$name: exit code"; return; }
    [ "$got" == "$want" ] || fail "$name: got [$got], expected [$want]"
}

check "one line" $'selection: 5-5\nprevious:\nline 5' 5
check "invert" $'selection: 0-2 5-9\nprevious: 3-4\nline 0\nline 1\nline 2\nline 5\nline 6\nline 7\nline 8\nline 9' 3-4 --invert
check "deselect inside" $'selection: 1-2 5-6\nprevious: 1-6\nline 1\nline 2\nline 5\nline 6' 1-6 --deselect 3-4
check "restore" $'selection: 5-5\nprevious: 5-5 7-8\nline 5' 5 7-8 --restore
check "focus line" $'selection:\nprevious:\nline 4' --focus 4
"$VLF" select "$WORK/log" x-y 2>/dev/null && fail "bad lines accepted"

[ "$failures" -eq 0 ] && echo "selection tests passed"
exit $((failures > 0))
