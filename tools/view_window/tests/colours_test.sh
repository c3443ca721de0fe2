#!/usr/bin/env bash
# The colour commands: a stored highlight filter, the quick highlight, a selected line, IP colours
# and the delta column change the picture (two runs of one script give the same picture); the hex
# rows against od; and the errors of unknown filters, bad switches and lines past the end.
source "$(dirname "$0")/common.sh" colours "$1"

awk 'BEGIN { split("INFO WARN ERROR DEBUG", lv, " "); for (i = 0; i < 300; i++)
             printf "2026-12-31 10:%02d:%02d.%03d %-5s user%d from 10.0.%d.%d%s\n", int(i / 60) % 60, i % 60,
                    (i * 37) % 1000, lv[i % 4 + 1], i % 13, i % 3, 10 + i % 5, (i % 5 == 0 ? " took 5 ms" : "") }' > "$WORK/a.log"
cat > "$WORK/hl.cfg" <<'CFG'
<Root Type="6">
	<Gallery Type="38">
		<HighlightFilter Type="39" Name="log colours">
			<MultiHighlight>1</MultiHighlight>
			<HighlightSetting Type="33">
				<Background>8421631</Background>
				<InlineHighlight>0</InlineHighlight>
				<Match Type="9" Expression="ERROR"><Type>0</Type></Match>
			</HighlightSetting>
			<HighlightSetting Type="33">
				<Background>16756832</Background>
				<FullLine>0</FullLine>
				<Match Type="9" Expression="user\d+"><Type>1</Type></Match>
			</HighlightSetting>
		</HighlightFilter>
	</Gallery>
</Root>
CFG

# The picture after the commands; the time-stamp question is answered so that deltas have times.
shot() {
    local name=$1
    shift
    "$VW" "$WORK/a.log" --config "$WORK/hl.cfg" --size 700x400 \
        --script "answer msgbox=YES; wait indexed; $*; screenshot $WORK/$name.png" >/dev/null 2>"$WORK/$name.err"
    expect_eq "$?" 0 "exit code of $name"
}
shot plain "top 1"
shot again "top 1"
cmp -s "$WORK/plain.png" "$WORK/again.png" || fail "two runs of one script give different pictures"
shot highlight "highlight log colours"
shot quick "quick took"
shot select "select 3"
shot ip "ip on"
shot deltas "deltas off"
for name in highlight quick select ip deltas; do
    cmp -s "$WORK/plain.png" "$WORK/$name.png" && fail "$name leaves the picture as it was"
done
# Off again is the picture of before.
shot ipoff "ip on; ip off"
cmp -s "$WORK/plain.png" "$WORK/ipoff.png" || fail "ip off does not give back the plain picture"

# Hex rows of 32 bytes: the offset, both halves of the bytes, the characters; off gives the lines back.
out=$("$VW" "$WORK/a.log" --script "answer msgbox=NO; wait indexed; hex on; print-line 1; print-line 2; hex off; print-line 1" 2>/dev/null)
mapfile -t rows < <(grep -P '\t' <<< "$out")
expect_eq "${#rows[@]}" 3 "printed rows"
hexrow() { od -An -tx1 -j "$1" -N 32 "$WORK/a.log" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//' | tr a-f A-F; }
bytes=$(hexrow 32)
expect_eq "$(cut -f2 <<< "${rows[1]}" | tr -d ' ')" "0020" "offset of the second hex row"
expect_eq "$(cut -f3 <<< "${rows[1]}" | cut -c1-47)" "$(cut -d' ' -f1-16 <<< "$bytes")" "first half of the second hex row"
expect_eq "$(cut -f3 <<< "${rows[1]}" | cut -c49-97)" "- $(cut -d' ' -f17-32 <<< "$bytes")" "second half of the second hex row"
expect_match "$(cut -f3 <<< "${rows[0]}")" "  2026-12-31 10:00:00.000 INFO  us$" "characters of the first hex row"
expect_eq "$(cut -f3- <<< "${rows[2]}")" "$(head -n 1 "$WORK/a.log")" "first line after hex off"

# Errors: a clear message and a failing exit.
err=$("$VW" "$WORK/a.log" --config "$WORK/hl.cfg" --script "wait indexed; highlight no such filter" 2>&1 >/dev/null)
expect_eq "$?" 1 "exit code of an unknown filter"
expect_match "$err" 'no highlight filter "no such filter"' "message of an unknown filter"
err=$("$VW" "$WORK/a.log" --script "wait indexed; select 301" 2>&1 >/dev/null)
expect_eq "$?" 1 "exit code of a selection past the end"
expect_match "$err" "line 301 is past the last line \(300\)" "message of a selection past the end"
for bad in "hex maybe" "deltas" "ip on off" "quick" "highlight" "select 0"; do
    err=$("$VW" "$WORK/a.log" --script "$bad" 2>&1 >/dev/null)
    expect_eq "$?" 2 "exit code of \"$bad\""
    expect_match "$err" "script command \"$bad\"" "message of \"$bad\""
done
finish
