#!/usr/bin/env bash
# Moving in the view: the current line's marker and its position text against the bytes before
# it, the first visible line, keys, and the screenshot at the window's size.
source "$(dirname "$0")/common.sh" moves "$1"

awk 'BEGIN { for (i = 0; i < 50000; i++) { printf "line %d", i; for (j = 0; j < i % 17; j++) printf " w%d", j; print "" } }' \
    > "$WORK/a.log"
out=$("$VW" "$WORK/a.log" --print-status --size 640x480 \
      --script "wait indexed; goto 31234; print-line 31234; print-line 31233; top 100; scroll 250; scroll -50; key Ctrl+End; key PageUp; goto 2; screenshot $WORK/shot.png; print-line 31234; print-line 2" \
      2>"$WORK/err")
expect_eq "$?" 0 "exit code"
mapfile -t rows < <(grep -P '\t' <<< "$out")
expect_eq "$(cut -f1 <<< "${rows[0]}")" ">>  " "marker on the current line"
expect_eq "$(cut -f1 <<< "${rows[1]}")" "    " "no marker on the line before"
expect_eq "$(cut -f1 <<< "${rows[2]}")" "    " "the marker left the line before the second goto"
expect_eq "$(cut -f1 <<< "${rows[3]}")" ">>  " "marker after the second goto"
before=$(head -n 31233 "$WORK/a.log" | wc -c)
expect_eq "$(grep '^position: ' <<< "$out" | grep -c "^position: Line 31.234, Offset $(grouped "$before")$")" 1 \
    "position text of line 31234"
expect_eq "$(last_text position "$out")" "Line 2, Offset $(head -n 1 "$WORK/a.log" | wc -c)" "position text of line 2"
# The PNG's header names the window's size.
expect_eq "$(head -c 8 "$WORK/shot.png" | od -An -tx1 | tr -d ' \n')" "89504e470d0a1a0a" "PNG signature"
expect_eq "$(od -An -tu1 -j16 -N8 "$WORK/shot.png" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')" "640x480" \
    "screenshot size"
grep -q "^screenshot $WORK/shot.png 640x480$" <<< "$out" || fail "screenshot report"

# A picture that cannot be written fails the script.
err=$("$VW" "$WORK/a.log" --script "screenshot $WORK/no/such/folder/shot.png; print-line 1" 2>&1 >"$WORK/out")
expect_eq "$?" 1 "exit code of a failed screenshot"
expect_match "$err" "cannot write $WORK/no/such/folder/shot.png" "message of a failed screenshot"
expect_eq "$(cat "$WORK/out")" "" "nothing runs after a failed command"
finish
