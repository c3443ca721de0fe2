#!/usr/bin/env bash
# Queries, thread splits and delta times through the window's commands, against grep and awk; the
# dialogs answered by the script are printed with the answers they got.
source "$(dirname "$0")/common.sh" queries "$1"

# Thread ids 1 to 4 in turn, every 7th line an ERROR, a gap of 5 s before every 50th line.
awk 'BEGIN { t = 0; for (i = 0; i < 3000; i++) { t += (i % 50 == 0 && i > 0) ? 5000 : 10; printf "[%d] 2026-01-01 %02d:%02d:%02d.%03d %s request %d\n", i % 4 + 1, int(t / 3600000), int(t / 60000) % 60, int(t / 1000) % 60, t % 1000, (i % 7 == 0 ? "ERROR" : "INFO"), i } }' > "$WORK/a.log"
cat > "$WORK/queries.cfg" <<'EOF2'
<Root Type="6">
	<DateTimePattern>*YYYY-MM-DD hh:mm:ss.lll</DateTimePattern>
	<Query Type="62" Name="errors">
		<Index>0</Index>
		<Uid>{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}</Uid>
		<PatternType>1</PatternType>
		<SearchExpression Type="64">
			<Expression>ERROR</Expression>
		</SearchExpression>
	</Query>
</Root>
EOF2

out=$("$VW" "$WORK/a.log" --print-status --config "$WORK/queries.cfg" \
      --script "answer delta-range=4000000,-1; wait indexed; query $WORK/queries.cfg errors; wait find; find-deltas; wait find; answer delta-range=cancel; find-deltas" \
      2>"$WORK/err")
expect_eq "$?" 0 "exit code $(cat "$WORK/err")"
expect_match "$(grep '^query ' <<< "$out")" "^query \"errors\" uid \\{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0\\} started$" \
    "the query starts"
mapfile -t finds < <(grep '^find ' <<< "$out")
expect_match "${finds[0]}" "P:100: $(grouped "$(grep -c ERROR "$WORK/a.log")") matches$" "matches of the query"
expect_match "${finds[1]}" "P:100:$(grouped $(( 3000 / 50 - 1 ))) matches$" "lines 5 s after the one before"
expect_eq "$(grep -c '^dialog delta-range -> 4000000,-1$' <<< "$out")" 1 "the answered dialog is printed"
expect_eq "$(grep -c '^dialog delta-range -> cancel$' <<< "$out")" 1 "the cancelled dialog is printed"

# Every thread, then the current line's thread: each part holds that thread's lines.
# The parts go to the process's temporary folder; a program starting meanwhile may clear the
# folders of processes that ended, so this run keeps its own.
out=$(TMPDIR="$WORK" "$VW" "$WORK/a.log" --script "wait indexed; split-threads; goto 3; split-threads this" 2>"$WORK/err")
expect_eq "$?" 0 "exit code of the splits $(cat "$WORK/err")"
mapfile -t counts < <(grep '^split [0-9]* parts$' <<< "$out")
expect_eq "${counts[0]}" "split 4 parts" "parts of every thread"
expect_eq "${counts[1]}" "split 1 parts" "parts of the current line's thread"
while read -r _ _ part _; do
    [ -f "$part" ] || { fail "part $part is missing"; continue; }
    id=$(head -1 "$part" | sed 's/^\[\([0-9]*\)\].*/\1/')
    expect_eq "$(cat "$part")" "$(grep "^\[$id\]" "$WORK/a.log")" "lines of thread $id in $part"
done < <(grep '^split part ' <<< "$out")
expect_match "$(grep '^split part ' <<< "$out" | tail -1)" "/a\.3\.log " "the part of thread 3"
# The parts are the test's to remove.
grep '^split part ' <<< "$out" | while read -r _ _ part _; do rm -f "$part"; done
# The probe of the window's answers reports what it measured, and refuses a report without a start.
out=$("$VW" "$WORK/a.log" --script "wait indexed; gaps start; wait ms 200; gaps report" 2>"$WORK/err")
expect_eq "$?" 0 "exit code of the probe $(cat "$WORK/err")"
expect_match "$(grep '^gaps: ' <<< "$out" | head -1)" "^gaps: [1-9][0-9]* answered in [0-9.]+ s, largest [0-9.]+ ms" "the probe's report"
"$VW" "$WORK/a.log" --script "gaps report" >/dev/null 2>&1
expect_eq "$?" 1 "exit code of a report without a start"
finish
