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

# Following a file that grows, with a halt rule: the picture after the halt.
awk 'BEGIN { for (i = 0; i < 200; i++) printf "2026-12-31 10:%02d:%02d INFO request %d done\n", int(i / 60) % 60, i % 60, i }' > "$WORK/grow.log"
printf '<Root Type="6"><Gallery Type="38"><HighlightFilter Type="39" Name="halts"><HighlightSetting Type="33"><Background>8421631</Background><HaltOutput>1</HaltOutput><Match Type="9" Expression="HALT"><Type>0</Type></Match></HighlightSetting></HighlightFilter></Gallery></Root>' > "$WORK/halt.cfg"
( sleep 2; { echo "2026-12-31 11:00:00 ERROR HALT here"; for i in $(seq 1 10); do echo "2026-12-31 11:00:0$((i % 10)) INFO after $i"; done; } >> "$WORK/grow.log" ) &
out=$(xvfb-run -a -s "-screen 0 1024x768x24" "$VW" "$WORK/grow.log" --config "$WORK/halt.cfg" --size 800x500 --print-status \
      --script "answer msgbox=NO; wait indexed; highlight halts; follow; wait ms 4000; screenshot $WORK/follow.png" 2>"$WORK/err")
expect_eq "$?" 0 "exit code of following"
wait
expect_match "$(last_text position "$out")" "^Line 201," "the halted line is the current line"
[ "$(wc -c < "$WORK/follow.png")" -gt 20000 ] || fail "the follow picture holds almost nothing"
finish
