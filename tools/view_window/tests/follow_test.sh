#!/usr/bin/env bash
# A growing file: following, a halt rule of the highlight filter that stops the view at its line and
# tells the tray only while the window is minimised, the command rows, select-line and the errors
# of the new commands.
source "$(dirname "$0")/common.sh" follow "$1"

for i in $(seq 1 50); do echo "INFO line $i of the log"; done > "$WORK/a.log"
cat > "$WORK/halt.cfg" <<'CFG'
<Root Type="6">
	<Gallery Type="38">
		<HighlightFilter Type="39" Name="halts">
			<HighlightSetting Type="33">
				<Background>8421631</Background>
				<HaltOutput>1</HaltOutput>
				<Match Type="9" Expression="HALT"><Type>0</Type></Match>
			</HighlightSetting>
		</HighlightFilter>
	</Gallery>
</Root>
CFG

# A writer appends once the window follows (it prints line 1 then): lines, then the halt line with
# lines after it.
grow() {
    for _ in $(seq 600); do
        grep -q "INFO line 1 of the log" "$WORK/out" 2> /dev/null && break
        sleep 0.1
    done
    for i in $(seq 51 70); do echo "INFO line $i"; done >> "$WORK/a.log"
    sleep 0.5
    { echo "ERROR HALT at line 71"; for i in $(seq 72 90); do echo "INFO line $i after it"; done; } >> "$WORK/a.log"
}
run() {
    local minimise=$1
    for i in $(seq 1 50); do echo "INFO line $i of the log"; done > "$WORK/a.log"
    : > "$WORK/out"
    grow &
    "$VW" "$WORK/a.log" --config "$WORK/halt.cfg" --size 800x500 --print-status \
        --script "wait indexed; highlight halts; follow; $minimise; print-line 1; wait lines 90; wait current 71; restore; print-line 71" \
        > "$WORK/out" 2> "$WORK/err"
    expect_eq "$?" 0 "exit code ($minimise)"
    out=$(cat "$WORK/out")
    wait
}
run minimize
expect_eq "$(grep '^trigger notice: ' <<< "$out")" "trigger notice: Halt trigger matched in file \\n$WORK/a.log\\nLine = 71" "notice"
expect_eq "$(grep '^activate ' <<< "$out")" "activate tab 1 at line -1" "activation"
# The halted line is the current line; the rows after it came, the view stayed.
expect_match "$(last_text position "$out")" "^Line 71," "current line after the halt"
expect_match "$(last_text size "$out")" "\\(90 lines\\)" "line count"
run "wait ms 1"
expect_eq "$(grep -c '^trigger notice: \|^activate ' <<< "$out")" "0" "no notice while the window shows"
expect_match "$(last_text position "$out")" "^Line 71," "current line after the halt, window shown"

# The command rows: follow toggled twice, triggers on and off; select-line makes the line current.
out=$("$VW" "$WORK/a.log" --print-status --script "wait indexed; cmd 32939; cmd 32855; cmd 32855; cmd 32939; select-line 30 1" 2>"$WORK/err")
expect_eq "$?" 0 "exit code of the commands"
expect_match "$(last_text position "$out")" "^Line 30," "select-line"
"$VW" "$WORK/a.log" --script "wait indexed; cmd 1" >/dev/null 2>"$WORK/err"
expect_eq "$?" 1 "exit code of an unknown command id"
expect_eq "$(cat "$WORK/err" | grep -c 'the view has no command 1')" "1" "message of an unknown command id"
"$VW" "$WORK/a.log" --script "select-line 0 1" >/dev/null 2>"$WORK/err"
expect_eq "$?" 2 "exit code of a bad select-line"
grep -q '"0" is not a line number' "$WORK/err" || fail "message of a bad select-line: $(cat "$WORK/err")"
finish
