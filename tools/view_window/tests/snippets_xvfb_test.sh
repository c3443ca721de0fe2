#!/usr/bin/env bash
# On a real X server (xvfb-run): a source view and its snippet view side by side after adding a
# selection, the find matches and two bookmarks; and the drop-target selector on the screen during
# a drag of a quick-found text, offering its two targets.
source "$(dirname "$0")/common.sh" snippets-xvfb "$1"
export QT_QPA_PLATFORM=xcb

awk 'BEGIN { for (i = 0; i < 3000; i++) printf "2026-12-31 10:%02d:%02d.%03d %s %d\n", int(i / 60) % 60, i % 60, i * 7 % 1000, i % 13 == 0 ? "ERROR request failed:" : "INFO line handled:", i }' > "$WORK/a.log"
out=$(xvfb-run -a -s "-screen 0 1400x900x24 -ardelay 60000" "$VW" "$WORK/a.log" --size 1300x640 --print-status \
      --script "answer msgbox=NO; wait indexed; select 6; snippets add selection; find ERROR case; wait find;
                snippets add matches; goto 9; cmd 32811; goto 17; cmd 32811; snippets add bookmarks; goto 3;
                snippets copy $WORK/snippets.txt; wait ms 800; screenshot $WORK/snippets.png" 2>"$WORK/err")
expect_eq "$?" 0 "exit code of the snippet view"
grep -q "^screenshot $WORK/snippets.png 1300x640$" <<< "$out" || fail "screenshot report: $out"
[ "$(wc -c < "$WORK/snippets.png")" -gt 20000 ] || fail "the snippet picture holds almost nothing"
cmp -s "$WORK/snippets.txt" <(grep -n '' "$WORK/a.log" | grep -E '^(6|9|17):|ERROR' | cut -d: -f2-) ||
    fail "the snippet file holds the selected, found and bookmarked lines"
grep -q "^tab 2 opened: $WORK/a.log$" <<< "$out" || fail "the snippet view's tab: $out"

# The text dragged over selects "ERROR" and finds it at once; held on another occurrence, the
# selector offers the second view and the snippet view.
printf '<Root Type="6"><QuickSelectImmediateFind>1</QuickSelectImmediateFind></Root>' > "$WORK/quick.cfg"
# Each step waits for the state the view's own timers bring: the text drag after the press, the
# selector after the hold.
out=$(xvfb-run -a -s "-screen 0 1400x900x24 -ardelay 60000" "$VW" "$WORK/a.log" --config "$WORK/quick.cfg" --size 1000x600 \
      --script "answer msgbox=NO; wait indexed; press 14 24; move 3 0; wait text-drag; move 37 0; release;
                press 27 26; wait drop-targets; drop-targets; screen-shot $WORK/drag.png; release" 2>"$WORK/err")
expect_eq "$?" 0 "exit code of the drag $(cat "$WORK/err")"
expect_eq "$(grep '^drop-targets' <<< "$out")" "drop-targets 0,2 hovered -1" "the selector's targets"
grep -q "^screen-shot $WORK/drag.png 1000x600$" <<< "$out" || fail "drag screenshot report: $out"
if [ -n "${VUNA_SCREENSHOT_DIR:-}" ]; then cp "$WORK/snippets.png" "$WORK/drag.png" "$VUNA_SCREENSHOT_DIR"/; fi
finish
