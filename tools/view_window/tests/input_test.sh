#!/usr/bin/env bash
# Mouse and keys through the window's script: a word taken by a double click is what Copy puts on
# the clipboard, a line selection is copied whole, and bookmarks are reached with F2.
source "$(dirname "$0")/common.sh" input "$1"

users=(alice bob carol dave erin)
for i in $(seq 0 199); do
    printf '2026-12-31 20:00:%02d INFO worker-%d request id=%d user=%s\n' $((i % 60)) $((i % 4)) $((1000 + i)) "${users[$((i * 7 % 5))]}"
done > "$WORK/app.log"

out=$("$VW" "$WORK/app.log" --size 900x500 --print-status \
      --script "answer msgbox=NO; wait indexed; double-click 2 56; cmd 57634; clipboard; cmd 32838; \
                goto 4; key Space; goto 6; key Shift+Space; cmd 57634; clipboard; \
                goto 3; cmd 32811; goto 12; cmd 32811; goto 5; cmd 32812; cmd 32812; quit" 2>"$WORK/err")
expect_eq "$?" 0 "exit code"
expect_eq "$(grep '^clipboard ' <<< "$out" | head -1)" "clipboard carol" "the double-clicked word"
# The copied lines, one an output line (ended by CR LF on the clipboard).
copied=$(sed -n '/^clipboard 2026/,/^[^2]/p' <<< "$out" | tr -d '\r' | grep -o 'id=[0-9]*' | tr '\n' ' ')
expect_eq "$copied" "id=1003 id=1004 id=1005 " "lines 4 to 6 copied"
expect_match "$(last_text position "$out")" "^Line 3," "the next bookmark after line 12 wraps to line 3"
out=$("$VW" "$WORK/app.log" --script "answer msgbox=NO; wait indexed; right-click 7; quit" 2>"$WORK/err")
expect_match "$(grep '^context-menu' <<< "$out")" "^context-menu [0-9]+ [0-9]+, [0-9]+ commands$" "the right click opens the menu"
# A hold on a selected line opens the drop-target selector with the snippet target; the pointer
# moved onto its icon hovers it, the release closes it.
out=$("$VW" "$WORK/app.log" --size 900x500 \
      --script "answer msgbox=NO; wait indexed; goto 4; key Space; press 4 30; hold 450; drop-targets; \
                move 0 -56; drop-targets; release; drop-targets; quit" 2>"$WORK/err")
expect_eq "$(grep '^drop-targets' <<< "$out" | tr '\n' ';')" \
    "drop-targets 2 hovered -1;drop-targets 2 hovered 0;drop-targets none;" "the selector of a hold"
out=$("$VW" "$WORK/app.log" --size 900x500 \
      --script "answer msgbox=NO; wait indexed; press 5 30; hold 450; drop-targets; release; quit" 2>"$WORK/err")
expect_eq "$(grep '^drop-targets' <<< "$out")" "drop-targets none" "no selector over a plain line"
finish
