#!/usr/bin/env bash
# The lines of a file as the view shows them: count and size after indexing against wc, the cells
# of lines at the start, middle and end against sed, a long line shown by its start only.
source "$(dirname "$0")/common.sh" lines "$1"

# 200,000 lines of varied length, one of them 200,000 characters long.
awk 'BEGIN { for (i = 0; i < 200000; i++) { printf "%06d entry", i; for (j = 0; j < i % 53; j++) printf "%c", 97 + j % 26;
             if (i == 123456) for (j = 0; j < 200000; j++) printf "%c", 65 + j % 26; print "" } }' > "$WORK/a.log"
lines=$(wc -l < "$WORK/a.log")
out=$("$VW" "$WORK/a.log" --print-status \
      --script "wait indexed; print-line 1; print-line 100000; print-line 200000; print-line 123457" 2>"$WORK/err")
rc=$?
expect_eq "$rc" 0 "exit code"
bytes=$(wc -c < "$WORK/a.log")
size=$(awk -v n="$bytes" 'BEGIN { printf "%.1f MB", n / 1048576 }')
expect_eq "$(last_text size "$out")" "$size ($(grouped "$lines") lines)" "size text after indexing"
mapfile -t rows < <(grep -P '\t' <<< "$out")
expect_eq "${#rows[@]}" 4 "printed lines"
for i in 0 1 2; do
    n=$(cut -f2 <<< "${rows[$i]}" | tr -d ' ')
    expect_eq "$(cut -f3- <<< "${rows[$i]}")" "$(sed -n "${n}p" "$WORK/a.log")" "text of line $n"
done
expect_eq "$(cut -f2 <<< "${rows[0]}" | tr -d ' ')" 1 "first line number"
expect_eq "$(cut -f2 <<< "${rows[2]}" | tr -d ' ')" 200000 "last line number"
# Line numbers are right-aligned to the width of the largest.
expect_eq "$(cut -f2 <<< "${rows[0]}")" "     1" "padded line number"
expect_eq "$(cut -f3- <<< "${rows[3]}")" "$(sed -n 123457p "$WORK/a.log" | head -c 65536)" "start of the long line"

# Past the last line: a clear error and a failing exit.
err=$("$VW" "$WORK/a.log" --script "wait indexed; print-line 200001" 2>&1 >/dev/null)
expect_eq "$?" 1 "exit code past the end"
expect_match "$err" "print-line 200001: line 200001 is past the last line \(200000\)" "message past the end"

# An empty file and a snippet view (which never opens its path) show no lines.
: > "$WORK/empty.log"
for args in "$WORK/empty.log" "$WORK/a.log --type 4"; do
    out=$("$VW" $args --print-status --script "wait indexed" 2>/dev/null)
    expect_eq "$(last_text size "$out")" "0 B (0 lines)" "size text of $args"
done

# A file in another encoding: the text is decoded as named.
printf 'caf\xe9 cr\xe8me\n' > "$WORK/latin1.log"
out=$("$VW" "$WORK/latin1.log" --encoding ISO-8859-1 --script "wait indexed; print-line 1" 2>/dev/null)
expect_eq "$(cut -f3 <<< "$out")" "café crème" "ISO-8859-1 text"
finish
