#!/usr/bin/env bash
# Finding and filtering through the window's commands, against grep and wc: match counts, the
# moves to the next and previous match, the filtered line counts, the way back and the count.
source "$(dirname "$0")/common.sh" find "$1"

awk 'BEGIN { for (i = 0; i < 40000; i++) printf "10:%02d:%02d %s request %d%s\n", int(i / 60) % 60, i % 60, (i % 37 == 0 ? "ERROR" : (i % 3 == 0 ? "DEBUG" : "INFO")), i, (i % 37 == 0 ? " failed: Timeout" : (i % 101 == 0 ? " slow, timeout near" : "")) }' > "$WORK/a.log"
out=$("$VW" "$WORK/a.log" --print-status \
      --script "answer msgbox=NO; wait indexed; goto 1000; find ERROR case; wait find; next; prev; prev; find timeout; wait find; find timeout case; wait find; find T[a-z]+out regex case; wait find; multi-find ERROR|slow; wait find; filter-remove DEBUG; wait filter; filter-remove INFO; wait filter; back; filter ERROR; wait filter; back; quick DEBUG; count; wait count; find (unclosed regex" \
      2>"$WORK/err")
expect_eq "$?" 1 "exit code (the last find does not compile)"
expect_match "$(cat "$WORK/err")" "the find cannot start" "message of a pattern that does not compile"
mapfile -t finds < <(grep '^find ' <<< "$out")
expect_eq "${finds[0]##* }" "matches" "find report"
count() { grouped "$(grep -c "$@" "$WORK/a.log")"; }
expect_match "${finds[0]}" "P:100: $(count -F ERROR) matches$" "matches of ERROR"
expect_match "${finds[1]}" "P:100: $(count -i -F timeout) matches$" "matches of timeout ignoring case"
expect_match "${finds[2]}" "P:100: $(count -F timeout) matches$" "matches of timeout with case"
expect_match "${finds[3]}" "P:100: $(count -E 'T[a-z]+out') matches$" "matches of the regular expression"
expect_match "${finds[4]}" "P:100: $(grouped $(( $(grep -c -F ERROR "$WORK/a.log") + $(grep -c -F slow "$WORK/a.log") ))) matches$" \
    "matches of the multi-find"
# The first ERROR line after line 1000 is current after the find; next and previous go from there.
first=$(awk 'NR > 1000 && /ERROR/ { print NR; exit }' "$WORK/a.log")
second=$(awk -v f="$first" 'NR > f && /ERROR/ { print NR; exit }' "$WORK/a.log")
before=$(awk -v f="$first" 'NR < f && /ERROR/ { n = NR } END { print n }' "$WORK/a.log")
expect_eq "$(grep '^next ' <<< "$out")" "next true line $second" "next match"
expect_eq "$(grep '^prev ' <<< "$out" | head -1)" "prev true line $first" "previous match"
expect_eq "$(grep '^prev ' <<< "$out" | tail -1)" "prev true line $before" "previous match again"
mapfile -t filters < <(grep '^filter ' <<< "$out")
expect_eq "${filters[0]##* }" "$(grep -v -c -F DEBUG "$WORK/a.log")" "lines without DEBUG"
expect_eq "${filters[1]##* }" "$(grep -v -c -F -e DEBUG -e INFO "$WORK/a.log")" "lines without DEBUG and INFO"
expect_eq "${filters[2]##* }" "$(grep -c -F ERROR "$WORK/a.log")" "lines with ERROR"
expect_match "${filters[0]}" "P:100:Finished" "status of the finished filter"
expect_match "$(last_text size "$out")" "\\($(grouped 40000) lines\\)$" "the whole file shown again after back"
expect_match "$(grep '^count ' <<< "$out")" "P:100:$(grouped $(( $(grep -o -F slow "$WORK/a.log" | wc -l) + $(grep -o -F DEBUG "$WORK/a.log" | wc -l) + $(grep -o -F ERROR "$WORK/a.log" | wc -l) ))) matches$" \
    "count of the quick-highlight text beside the find's texts"
finish
