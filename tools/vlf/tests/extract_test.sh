#!/usr/bin/env bash
# Drives vlf extract: group 1 of the first match in the line; an expression that does not compile
# or has no group gives no text, its reason and exit code 1.
source "$(dirname "$0")/common.sh" extract "$1"

printf 'ERR-42 x\nWARN-7 y ERR-9\nno value here\n' > "$WORK/log"

# check NAME LINE EXPR EXPECTED-OUTPUT
check() {
    local got
    got=$("$VLF" extract "$WORK/log" "$2" "$3") || { fail "$1: exit code $?"; return; }
    expect_eq "$got" "$4" "$1"
}
check "first group" 0 '([A-Z]+)-(\d+)' "ERR"
check "second line, first match" 1 '([A-Z]+)-(\d+)' "WARN"
check "the group's own text" 1 'ERR-(\d+)' "9"
check "no match" 2 '([A-Z]+)-(\d+)' ""
check "an unset group" 0 '(y)?ERR' ""
check "past the last line" 7 '(.)' ""

# refused NAME EXPR REASON-PART: exit code 1, nothing on stdout, the reason on stderr
refused() {
    local out err code
    out=$("$VLF" extract "$WORK/log" 0 "$2" 2>"$WORK/err"); code=$?
    err=$(cat "$WORK/err")
    expect_eq "$code" 1 "$1: exit code"
    expect_eq "$out" "" "$1: output"
    [[ "$err" == *"$3"* ]] || fail "$1: reason [$err] lacks [$3]"
}
refused "no group" '[A-Z]+-\d+' "no capture group"
refused "does not compile" '([A-Z]+' "invalid expression"

"$VLF" extract "$WORK/log" x '(.)' 2>/dev/null; expect_eq "$?" 2 "a line that is no number"
"$VLF" extract "$WORK/missing" 0 '(.)' 2>/dev/null; expect_eq "$?" 1 "a missing file"

[ "$failures" -eq 0 ] && echo "extract tests passed"
exit $((failures > 0))
