#!/usr/bin/env bash
# On a real X server (xvfb-run): the window shows, and its screenshot has the window's size and
# more than one colour.
source "$(dirname "$0")/common.sh" xvfb "$1"
export QT_QPA_PLATFORM=xcb

awk 'BEGIN { for (i = 0; i < 5000; i++) printf "2026-12-31 10:%02d:%02d INFO line %d\n", int(i / 60) % 60, i % 60, i }' > "$WORK/a.log"
out=$(xvfb-run -a -s "-screen 0 1024x768x24 -ardelay 60000" "$VW" "$WORK/a.log" --size 800x500 \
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
out=$(xvfb-run -a -s "-screen 0 1024x768x24 -ardelay 60000" "$VW" "$WORK/app1/server.log" "$WORK/app2/server.log" --config "$WORK/diff.cfg" \
      --size 900x500 --print-status \
      --script "answer msgbox=NO; answer msgbox=NO; wait indexed; tab 2; wait indexed; side-by-side; screenshot $WORK/two.png" 2>"$WORK/err")
expect_eq "$?" 0 "exit code with two files"
grep -q "^screenshot $WORK/two.png 900x500$" <<< "$out" || fail "screenshot report with two files: $out"
expect_eq "$(grep '^tab 2 caption: ' <<< "$out" | tail -1)" "tab 2 caption: server.log (app2)" "caption of the second tab"

# Two logs of overlapping times side by side: the client's (in UTC, shown an hour later) moves
# the server's to the line of the same time; then the time-pattern preview over the client's.
awk 'BEGIN { for (i = 0; i < 3000; i++) { s = 32401 + 3 * i; printf "2026-12-31 %02d:%02d:%02d.%03d DEBUG client poll %d\n", int(s / 3600), int(s / 60) % 60, s % 60, (i * 53) % 1000, i } }' > "$WORK/client.log"
awk 'BEGIN { for (i = 0; i < 3000; i++) { s = 36000 + 2 * i; printf "2026-12-31 %02d:%02d:%02d.%03d INFO  server request %d handled\n", int(s / 3600), int(s / 60) % 60, s % 60, (i * 37) % 1000, i } }' > "$WORK/server.log"
printf '<Root Type="6"><DateTimePattern>YYYY-MM-DD hh:mm:ss.lll</DateTimePattern><RecentSettings Type="28"><RecentFileSetting Type="15"><FilePath>%s</FilePath><CurrentPath>%s</CurrentPath><TimeSettings Type="51"><TimeOffset>3600000000</TimeOffset><TimeOffsetType>custom</TimeOffsetType><ShowChangedTimestamps>1</ShowChangedTimestamps></TimeSettings></RecentFileSetting></RecentSettings></Root>' \
    "$WORK/client.log" "$WORK/client.log" > "$WORK/time.cfg"
out=$(xvfb-run -a -s "-screen 0 1280x800x24 -ardelay 60000" "$VW" "$WORK/client.log" "$WORK/server.log" --config "$WORK/time.cfg" \
      --size 1200x560 --script "wait indexed; tab 2; wait indexed; tab 1; side-by-side; lock-sync on; goto 101; screenshot $WORK/sync.png; tab 2; print-line 152; tab 1; side-by-side; wait ms 1500; time-pattern YYYY-MM-DD hh:mm:ss.lll; screenshot $WORK/preview.png" 2>"$WORK/err")
expect_eq "$?" 0 "exit code of the synchronised views"
for shot in sync preview; do
    grep -q "^screenshot $WORK/$shot.png 1200x560$" <<< "$out" || fail "$shot screenshot report: $out"
    [ "$(wc -c < "$WORK/$shot.png")" -gt 20000 ] || fail "the $shot picture holds almost nothing"
done
expect_eq "$(grep -P '\t' <<< "$out" | cut -f1)" ">>  " "the server's line of the client's time is current"
# VUNA_SCREENSHOT_DIR keeps the pictures for a look.
if [ -n "${VUNA_SCREENSHOT_DIR:-}" ]; then cp "$WORK/sync.png" "$WORK/preview.png" "$VUNA_SCREENSHOT_DIR"/; fi

# The find-match pane, which the program keeps hidden, shown under the log view with the matches.
awk 'BEGIN { for (i = 0; i < 3000; i++) printf "2026-12-31 10:%02d:%02d.%03d %s %d\n", int(i / 60) % 60, i % 60, i * 7 % 1000, i % 37 == 0 ? "ERROR request failed:" : "INFO line handled:", i }' > "$WORK/find.log"
out=$(xvfb-run -a -s "-screen 0 1024x768x24 -ardelay 60000" "$VW" "$WORK/find.log" --size 900x600 \
      --script "answer msgbox=YES; wait indexed; deltas on; find ERROR; wait ms 1500; matches; find-pane on; splitter 300; screenshot $WORK/pane.png" 2>"$WORK/err")
expect_eq "$?" 0 "exit code with the find-match pane"
expect_eq "$(grep '^matches ' <<< "$out")" "matches 82" "matches listed"
grep -q "^screenshot $WORK/pane.png 900x600$" <<< "$out" || fail "screenshot report with the pane: $out"

# A find moves to the first match after the current line in the find colours; the filtered view
# shows the filter's tab image and "Finished".
out=$(xvfb-run -a -s "-screen 0 1024x768x24 -ardelay 60000" "$VW" "$WORK/find.log" --size 900x560 --print-status \
      --script "answer msgbox=NO; wait indexed; goto 1000; find ERROR; wait find; screenshot $WORK/find.png; filter-remove INFO; wait filter; wait ms 500; screenshot $WORK/filter.png" 2>"$WORK/err")
expect_eq "$?" 0 "exit code of find and filter"
expect_eq "$(grep '^find ' <<< "$out" | grep -o 'P:100: .*')" "P:100: 82 matches" "find status"
expect_match "$(grep '^filter ' <<< "$out")" "P:100:Finished lines 82$" "filter status"
for shot in find filter; do
    grep -q "^screenshot $WORK/$shot.png 900x560$" <<< "$out" || fail "$shot screenshot report: $out"
done
if [ -n "${VUNA_SCREENSHOT_DIR:-}" ]; then cp "$WORK/find.png" "$WORK/filter.png" "$VUNA_SCREENSHOT_DIR"/; fi
# Following a file that grows, with a halt rule: the picture after the halt.
awk 'BEGIN { for (i = 0; i < 200; i++) printf "2026-12-31 10:%02d:%02d INFO request %d done\n", int(i / 60) % 60, i % 60, i }' > "$WORK/grow.log"
printf '<Root Type="6"><Gallery Type="38"><HighlightFilter Type="39" Name="halts"><HighlightSetting Type="33"><Background>8421631</Background><HaltOutput>1</HaltOutput><Match Type="9" Expression="HALT"><Type>0</Type></Match></HighlightSetting></HighlightFilter></Gallery></Root>' > "$WORK/halt.cfg"
( sleep 2; { echo "2026-12-31 11:00:00 ERROR HALT here"; for i in $(seq 1 10); do echo "2026-12-31 11:00:0$((i % 10)) INFO after $i"; done; } >> "$WORK/grow.log" ) &
out=$(xvfb-run -a -s "-screen 0 1024x768x24 -ardelay 60000" "$VW" "$WORK/grow.log" --config "$WORK/halt.cfg" --size 800x500 --print-status \
      --script "answer msgbox=NO; wait indexed; highlight halts; follow; wait ms 4000; screenshot $WORK/follow.png" 2>"$WORK/err")
expect_eq "$?" 0 "exit code of following"
wait
expect_match "$(last_text position "$out")" "^Line 201," "the halted line is the current line"
[ "$(wc -c < "$WORK/follow.png")" -gt 20000 ] || fail "the follow picture holds almost nothing"
# A line selection, a double-clicked word quick-highlighted in the rows that hold it and two
# bookmarks with their marks on the overview bar.
users=(alice bob carol dave erin)
for i in $(seq 0 199); do
    printf '2026-12-31 20:00:%02d.%03d INFO worker-%d request id=%d user=%s path=/api/items/%d\n' \
        $((i % 60)) $((i * 7 % 1000)) $((i % 4)) $((1000 + i)) "${users[$((i * 7 % 5))]}" $((i * 3))
done > "$WORK/input.log"
out=$(xvfb-run -a -s "-screen 0 1024x768x24 -ardelay 60000" "$VW" "$WORK/input.log" --size 900x500 \
      --script "answer msgbox=NO; wait indexed; goto 4; key Space; goto 8; key Shift+Space; goto 3; cmd 32811; \
                goto 12; cmd 32811; double-click 2 62; cmd 57634; clipboard; goto 6; \
                screenshot ${VUNA_SHOT_DIR:-$WORK}/selection.png" 2>"$WORK/err")
expect_eq "$?" 0 "exit code of the selection picture"
grep -q "^clipboard carol$" <<< "$out" || fail "the double-clicked word is not on the clipboard: $out"
[ "$(wc -c < "${VUNA_SHOT_DIR:-$WORK}/selection.png")" -gt 20000 ] || fail "the selection picture holds almost nothing"
# The drop-target selector of a hold on a selected line, its target under the pointer with the
# title tip; a picture of the screen, since the selector and the tip are windows of their own.
out=$(xvfb-run -a -s "-screen 0 1024x768x24 -ardelay 60000" "$VW" "$WORK/input.log" --size 900x500 \
      --script "answer msgbox=NO; wait indexed; goto 4; key Space; goto 8; key Shift+Space; goto 3; cmd 32811; \
                goto 12; cmd 32811; double-click 2 62; goto 6; press 6 40; wait drop-targets; move 0 -56; drop-targets; \
                wait ms 300; screen-shot ${VUNA_SHOT_DIR:-$WORK}/selector.png; release; drop-targets" 2>"$WORK/err")
expect_eq "$?" 0 "exit code of the selector picture"
expect_eq "$(grep '^drop-targets' <<< "$out" | tr '\n' ';')" "drop-targets 2 hovered 0;drop-targets none;" \
    "the snippet target under the pointer, closed at the release"
[ "$(wc -c < "${VUNA_SHOT_DIR:-$WORK}/selector.png")" -gt 20000 ] || fail "the selector picture holds almost nothing"
# The context menu of a right click, on the screen until its picture is taken.
out=$(xvfb-run -a -s "-screen 0 1024x768x24 -ardelay 60000" "$VW" "$WORK/input.log" --size 900x500 \
      --script "answer msgbox=NO; wait indexed; goto 4; key Space; goto 8; key Shift+Space; \
                menu-shot ${VUNA_SHOT_DIR:-$WORK}/menu.png; right-click 6; wait ms 200" 2>"$WORK/err")
expect_eq "$?" 0 "exit code of the menu picture"
grep -q "^menu-shot ${VUNA_SHOT_DIR:-$WORK}/menu.png 900x500$" <<< "$out" || fail "menu picture report: $out"
[ "$(wc -c < "${VUNA_SHOT_DIR:-$WORK}/menu.png")" -gt 20000 ] || fail "the menu picture holds almost nothing"
# The view's tool bar of a split file with its selectors set, following the tail, and the filter's
# drop-down list open.
for part in 0 1 2; do
    awk -v p=$part 'BEGIN { split("INFO WARN ERROR DEBUG", lv, " "); for (i = 0; i < 200; i++)
        printf "2026-12-31 10:%02d:%02d.%03d %-5s part %d request %d\n", int(i / 60), i % 60, (i * 37) % 1000, lv[i % 4 + 1], p, i }' \
        > "$WORK/app_log_$part.log"
done
cat > "$WORK/bar.cfg" <<CFG
<Root Type="6"><DateTimePattern>YYYY-MM-DD hh:mm:ss.lll</DateTimePattern><Gallery Type="38">
<Filter Type="37" Name="errors"><FilterRemoves>0</FilterRemoves><FilterSetting Type="36"><StartMatch Type="9" Expression="ERROR"><Type>0</Type></StartMatch></FilterSetting></Filter>
<Filter Type="37" Name="warnings"><FilterRemoves>0</FilterRemoves><FilterSetting Type="36"><StartMatch Type="9" Expression="WARN"><Type>0</Type></StartMatch></FilterSetting></Filter>
<HighlightFilter Type="39" Name="colours"><HighlightSetting Type="33"><Background>8421631</Background><Match Type="9" Expression="ERROR"><Type>0</Type></Match></HighlightSetting></HighlightFilter>
<StoredAlias Type="46" Name="hosts"></StoredAlias></Gallery>
<RecentSettings Type="28"><RecentFileSetting Type="15"><FilePath>$WORK/app_log_1.log</FilePath><CurrentPath>$WORK/app_log_1.log</CurrentPath><SplitCount>3</SplitCount></RecentFileSetting></RecentSettings></Root>
CFG
out=$(xvfb-run -a -s "-screen 0 1024x768x24 -ardelay 60000" "$VW" "$WORK/app_log_1.log" --config "$WORK/bar.cfg" --size 1000x600 \
      --script "answer msgbox=YES; wait indexed; toolbar 32803; choose 1; wait ms 100; toolbar 32953; choose 1;
                wait ms 100; toolbar 32825; choose 1; wait filter; follow; wait ms 300; toolbar 32825; wait ms 300;
                screen-shot ${VUNA_SHOT_DIR:-$WORK}/toolbar.png; print-toolbar" 2>"$WORK/err")
expect_eq "$?" 0 "exit code of the tool-bar picture"
expect_match "$out" 'toolbar-item 32939 text "" pressed 1' "following in the tool-bar picture"
expect_match "$out" 'toolbar-item 32825 text "errors"' "the filter in the tool-bar picture"
[ "$(wc -c < "${VUNA_SHOT_DIR:-$WORK}/toolbar.png")" -gt 20000 ] || fail "the tool-bar picture holds almost nothing"
finish
