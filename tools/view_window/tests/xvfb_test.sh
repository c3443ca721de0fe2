#!/usr/bin/env bash
# On a real X server (xvfb-run): the window shows, and its screenshot has the window's size and
# more than one colour.
source "$(dirname "$0")/common.sh" xvfb "$1"
export QT_QPA_PLATFORM=xcb

awk 'BEGIN { for (i = 0; i < 5000; i++) printf "2026-12-31 10:%02d:%02d INFO line %d\n", int(i / 60) % 60, i % 60, i }' > "$WORK/a.log"
out=$(xvfb-run -a -s "-screen 0 1024x768x24" "$VW" "$WORK/a.log" --size 800x500 \
      --script "answer msgbox=NO; wait indexed; goto 2500; screenshot $WORK/shot.png" 2>"$WORK/err")
expect_eq "$?" 0 "exit code"
grep -q "^screenshot $WORK/shot.png 800x500$" <<< "$out" || fail "screenshot report: $out"
expect_eq "$(od -An -tu1 -j16 -N8 "$WORK/shot.png" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')" "800x500" "size"
# A window that never showed gives a blank picture, which compresses to a few hundred bytes.
[ "$(wc -c < "$WORK/shot.png")" -gt 20000 ] || fail "the picture holds almost nothing ($(wc -c < "$WORK/shot.png") bytes)"

# Two files of the same name side by side, their tabs telling them apart by folder.
mkdir -p "$WORK/app1" "$WORK/app2"
cp "$WORK/a.log" "$WORK/app1/server.log"
cp "$WORK/a.log" "$WORK/app2/server.log"
printf '<Root Type="6"><Appearance Type="17"><ExtendedFileDisplay>${Name} (${DIFF})</ExtendedFileDisplay></Appearance></Root>' > "$WORK/diff.cfg"
out=$(xvfb-run -a -s "-screen 0 1024x768x24" "$VW" "$WORK/app1/server.log" "$WORK/app2/server.log" --config "$WORK/diff.cfg" \
      --size 900x500 --print-status \
      --script "answer msgbox=NO; answer msgbox=NO; wait indexed; tab 2; wait indexed; side-by-side; screenshot $WORK/two.png" 2>"$WORK/err")
expect_eq "$?" 0 "exit code with two files"
grep -q "^screenshot $WORK/two.png 900x500$" <<< "$out" || fail "screenshot report with two files: $out"
expect_eq "$(grep '^tab 2 caption: ' <<< "$out" | tail -1)" "tab 2 caption: server.log (app2)" "caption of the second tab"

# The find-match pane, which the program keeps hidden, shown under the log view with the matches.
awk 'BEGIN { for (i = 0; i < 3000; i++) printf "2026-12-31 10:%02d:%02d.%03d %s %d\n", int(i / 60) % 60, i % 60, i * 7 % 1000, i % 37 == 0 ? "ERROR request failed:" : "INFO line handled:", i }' > "$WORK/find.log"
out=$(xvfb-run -a -s "-screen 0 1024x768x24" "$VW" "$WORK/find.log" --size 900x600 \
      --script "answer msgbox=YES; wait indexed; deltas on; find ERROR; wait ms 1500; matches; find-pane on; splitter 300; screenshot $WORK/pane.png" 2>"$WORK/err")
expect_eq "$?" 0 "exit code with the find-match pane"
expect_eq "$(grep '^matches ' <<< "$out")" "matches 82" "matches listed"
grep -q "^screenshot $WORK/pane.png 900x600$" <<< "$out" || fail "screenshot report with the pane: $out"
finish
