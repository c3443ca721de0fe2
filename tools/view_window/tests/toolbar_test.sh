#!/usr/bin/env bash
# The view's tool bar in the window: the items with their texts, states and tooltips, clicks on
# the selectors with a choice from their lists, the lock, the split parts opened through the main
# frame, and files appended behind the view's file (joined bytes against cat).
source "$(dirname "$0")/common.sh" toolbar "$1"

for part in 0 1 2; do seq 1 40 | sed "s/^/part $part line /" > "$WORK/app_log_$part.log"; done
printf 'appended one\nappended two\n' > "$WORK/more.log"
cat > "$WORK/bar.cfg" <<CFG
<Root Type="6">
	<Gallery Type="38">
		<Filter Type="37" Name="sevens"><FilterRemoves>0</FilterRemoves><FilterSetting Type="36"><StartMatch Type="9" Expression="7"><Type>0</Type></StartMatch></FilterSetting></Filter>
		<HighlightFilter Type="39" Name="log colours"></HighlightFilter>
		<StoredAlias Type="46" Name="hosts"></StoredAlias>
	</Gallery>
	<RecentSettings Type="28"><RecentFileSetting Type="15"><FilePath>$WORK/app_log_1.log</FilePath><CurrentPath>$WORK/app_log_1.log</CurrentPath><SplitCount>3</SplitCount></RecentFileSetting></RecentSettings>
</Root>
CFG

out=$("$VW" "$WORK/app_log_1.log" --config "$WORK/bar.cfg" --script "wait indexed; print-toolbar;
      toolbar 32825; choose 1; wait filter; wait ms 100; toolbar 32953; choose 1; wait ms 100;
      toolbar 32883 shift; wait ms 100; print-toolbar; next-part; prev-part; quit" 2>"$WORK/err")
expect_eq "$?" 0 "exit code of the tool-bar run"
first=$(grep '^toolbar-item' <<< "$out" | head -22)
expect_eq "$(grep -c . <<< "$first")" 22 "items of a split file"
expect_eq "$(sed -n '1p;3p;4p;6p;9p' <<< "$first" | cut -d' ' -f2 | tr '\n' ' ')" "32939 33259 33258 32949 33169 " \
    "items 1, 3, 4, 6 and 9"
expect_match "$first" 'toolbar-item 33259 text "" pressed 0 enabled 1 tooltip "Open previous split file."' "previous part"
expect_match "$first" 'toolbar-item 32803 text "---" .*tooltip "Select highlight setting\\nPress Ctrl key to edit settings."' \
    "highlight selector"
expect_match "$first" 'toolbar-item 32825 text "---" pressed 0 enabled 1 tooltip "Select filter\\n' "filter selector"
expect_match "$first" 'toolbar-item 32874 text "" pressed 0 enabled 0' "back to the original file"
second=$(grep '^toolbar-item' <<< "$out" | tail -22)
expect_match "$second" 'toolbar-item 32825 text "sevens"' "the chosen filter"
expect_match "$out" "filter .* lines $(grep -c 7 "$WORK/app_log_1.log")" "the chosen filter's lines"
expect_match "$second" 'toolbar-item 32953 text "hosts"' "the chosen alias set"
expect_match "$second" 'toolbar-item 32883 text "" pressed 1' "Shift turns the lock on"
expect_match "$second" 'toolbar-item 32874 text "" pressed 0 enabled 1' "derived content"
expect_match "$out" "open-file $WORK/app_log_2.log" "the next part"
expect_match "$out" "open-file $WORK/app_log_0.log" "the previous part"
expect_match "$out" "next-part true" "next-part result"

# The lock's menu answered with its only entry, a list choice past the list changes nothing, and
# Ctrl opens the alias dialog, whose answer becomes the view's set.
out=$("$VW" "$WORK/app_log_1.log" --config "$WORK/bar.cfg" --script "wait indexed; choose 0; toolbar 32883 arrow;
      wait ms 100; toolbar 32803; choose 7; wait ms 100; answer aliases=hosts; toolbar 32953 ctrl; print-toolbar;
      quit" 2>"$WORK/err")
expect_match "$out" 'dialog Alias settings \(text replacements\) -> hosts' "the alias dialog"
expect_match "$out" 'toolbar-item 32953 text "hosts"' "the set from the dialog"
expect_match "$out" 'popup-menu Lock sync -> 0' "the lock's menu"
expect_match "$out" 'toolbar-item 32883 text "" pressed 1' "the lock by the menu"
expect_match "$out" 'toolbar-item 32803 text "---"' "a choice past the list"

# Appended files: the joined content against cat; a name without a part number opens nothing.
cp "$WORK/more.log" "$WORK/plain.log"
out=$("$VW" "$WORK/plain.log" --script "wait indexed; append $WORK/app_log_0.log $WORK/more.log; wait indexed;
      print-line 3; print-line 42; next-part; quit" 2>"$WORK/err")
expect_match "$out" "append content-state 5 lines 44" "appended lines"
expect_match "$out" "$(printf '3\tpart 0 line 1')" "the first appended file follows the view's"
expect_match "$out" "$(printf '42\tpart 0 line 40')" "the last line of the first appended file"
expect_match "$out" "next-part false" "no part number"
finish
