#!/usr/bin/env bash
# The chart data of queries over the file shown, against awk's counts of the same lines.
source "$(dirname "$0")/common.sh" graphs "$1"

# Line i holds "marker" when i is one of the marked numbers.
make_log() { awk -v n="$1" -v marked="$2" 'BEGIN { split(marked, m, ","); for (k in m) on[m[k]] = 1;
    for (i = 0; i < n; i++) printf "line %d filler%s\n", i, (i in on ? " marker" : "") }' > "$3"; }

# 100 lines, 11 matches: 100 buckets of one line, each counting its line's match.
marked="0,3,9,10,11,47,48,60,77,98,99"
make_log 100 "$marked" "$WORK/a.log"
out=$("$VW" "$WORK/a.log" --script "wait indexed; find marker; wait find; graph Find matches by line; graph Find matches by time" 2>"$WORK/err")
expect_eq "$?" 0 "exit code $(cat "$WORK/err")"
# The file has no time stamps: no chart by time.
expect_eq "$(grep -c '^graph none$' <<< "$out")" 1 "no histogram by time without time stamps"
expect_eq "$(grep "^graph kind" <<< "$out")" "graph kind=2 points=100 ymax=1 time=0" "the by-line histogram"
expected=$(awk -v marked="$marked" 'BEGIN { split(marked, m, ","); for (k in m) on[m[k]] = 1;
    for (i = 0; i < 100; i++) printf "point %d %d %d %d\n", i, i, (i in on ? 1 : 0), i }')
expect_eq "$(grep '^point ' <<< "$out" | awk '{ print $1, $2, $3, $4, $5 }')" "$expected" "bucket counts and lines"

# 40 lines: 40 buckets of width 1.
make_log 40 "5,6,39" "$WORK/b.log"
out=$("$VW" "$WORK/b.log" --script "wait indexed; find marker; wait find; graph Find matches by line" 2>"$WORK/err")
expect_eq "$(grep '^graph ' <<< "$out")" "graph kind=2 points=40 ymax=1 time=0" "40 lines in 40 buckets"
expect_eq "$(grep -c '^point .* 1 [0-9-]* [0-9-]*$' <<< "$out")" 3 "three buckets with a match"

# A bar query of the configuration: one bar per expression, the largest first.
awk 'BEGIN { for (i = 0; i < 60; i++) printf "%s %d\n", (i % 3 == 0 ? "ERROR" : (i % 5 == 0 ? "WARN" : "INFO")), i }' > "$WORK/c.log"
cat > "$WORK/q.cfg" <<'EOF2'
<Root Type="6">
	<Query Type="62" Name="levels">
		<Uid>0F1E2D3C4B5A69788796A5B4C3D2E1F0</Uid>
		<Type>2</Type>
		<PatternType>1</PatternType>
		<SearchExpression Type="64"><Expression>ERROR</Expression></SearchExpression>
		<SearchExpression Type="64"><Expression>WARN</Expression></SearchExpression>
		<SearchExpression Type="64"><Expression>INFO</Expression></SearchExpression>
	</Query>
</Root>
EOF2
out=$("$VW" "$WORK/c.log" --script "wait indexed; query $WORK/q.cfg levels; wait find; graph $WORK/q.cfg levels" 2>"$WORK/err")
expect_eq "$?" 0 "exit code of the bars $(cat "$WORK/err")"
errors=$(grep -c ERROR "$WORK/c.log"); warns=$(grep -c WARN "$WORK/c.log"); infos=$(grep -c INFO "$WORK/c.log")
expect_eq "$(grep '^graph ' <<< "$out")" "graph kind=2 points=3 ymax=$infos time=0" "the bars"
expect_eq "$(grep '^label ' <<< "$out")" "$(printf 'label 0 INFO (%d)\nlabel 1 ERROR (%d)\nlabel 2 WARN (%d)' "$infos" "$errors" "$warns")" \
    "labels by count"

# An empty file and a file without a find: no data.
: > "$WORK/empty.log"
out=$("$VW" "$WORK/empty.log" --script "wait indexed; find marker; wait find; graph Find matches by line; graph Find matches by time" 2>"$WORK/err")
expect_eq "$(grep -c '^graph none$' <<< "$out")" 2 "no data of an empty file"
"$VW" "$WORK/a.log" --script "graph no such query" >/dev/null 2>&1
expect_eq "$?" 1 "exit code of an unknown query"
finish
