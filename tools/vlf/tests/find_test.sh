#!/usr/bin/env bash
# Drives vlf find: the matching lines and counts agree with grep on generated files.
source "$(dirname "$0")/common.sh" find "$1"
# 1-based line numbers of the matches, in the order listed.
found_lines() { grep '^match ' | awk '{ print $2 + 1 }'; }
finished() { grep 'AsyncActionFinished' | head -1; }

# A file of several MiB (many chunks), with CR LF lines and no final line feed.
awk 'BEGIN { srand(7); for (i = 0; i < 120000; i++) {
        k = int(rand() * 30);
        if (k == 0) print "";
        else if (k == 1) printf "crlf Error %d\r\n", i;
        else if (k == 2) print "ERROR upper " i " errors";
        else print "line " i " value=" (i % 1000) " error code " (i % 37) " tail" } }' > "$WORK/log"
printf 'last line Error without line feed' >> "$WORK/log"

check_find() {  # description, grep options, pattern, vlf options...
    local what=$1 gopts=$2 pattern=$3
    shift 3
    "$VLF" find "$WORK/log" --max 100000000 "$@" "$pattern" > "$WORK/out" || fail "$what: exit code"
    found_lines < "$WORK/out" > "$WORK/got"
    grep -n $gopts -- "$pattern" "$WORK/log" | cut -d: -f1 > "$WORK/want"
    cmp -s "$WORK/got" "$WORK/want" || fail "$what: lines differ ($(wc -l < "$WORK/got") vs $(wc -l < "$WORK/want"))"
    expect_eq "$(finished < "$WORK/out" | cut -d' ' -f5)" "$(wc -l < "$WORK/want" | tr -d ' ')" "$what: finished value"
}
check_find "plain" "-F" "Error"
check_find "plain ignoring case" "-F -i" "error" --ignore-case
check_find "whole words" "-w -F" "error" --words
check_find "regex" "-E" "value=9[0-9]+ error" --regex
check_find "regex at line ends" "-E" "without line feed$" --regex
check_find "one thread" "-F" "code 5 " --threads 1
check_find "many threads" "-F" "code 5 " --threads 8

# Wild cards and simple patterns, against the equivalent regular expressions.
"$VLF" find "$WORK/log" --max 100000000 --wild 'value=?? error' | found_lines > "$WORK/got"
grep -n -E 'value=.. error' "$WORK/log" | cut -d: -f1 > "$WORK/want"
cmp -s "$WORK/got" "$WORK/want" || fail "wild cards"
"$VLF" find "$WORK/log" --max 100000000 --simple 'code [d2] tail' | found_lines > "$WORK/got"
grep -n -E 'code [0-9]{2} tail' "$WORK/log" | cut -d: -f1 > "$WORK/want"
cmp -s "$WORK/got" "$WORK/want" || fail "simple pattern"

# Counting counts every occurrence.
out=$("$VLF" find "$WORK/log" --count --ignore-case error)
expect_eq "$(grep -o -i error "$WORK/log" | wc -l | tr -d ' ')" "$(echo "$out" | grep '^total' | cut -d' ' -f2)" "count"
expect_eq "$(echo "$out" | finished | cut -d' ' -f2,3)" "eCallbackEvent_AsyncActionFinished eAsyncActionType_Count" "count event"
expect_eq "$(echo "$out" | grep -c '^match ')" "0" "count stores no matches"

# A start in the middle of a line: the wrapped part (from the section start) comes first, then
# the lines from the start on, with the line numbers of the whole file.
P=$(( $(grep -b -m1 '^line 60000 ' "$WORK/log" | cut -d: -f1) + 5 ))
"$VLF" find "$WORK/log" --max 100000000 --start "$P" "code 3 " > "$WORK/out"
found_lines < "$WORK/out" > "$WORK/got"
grep -n -F "code 3 " "$WORK/log" | cut -d: -f1 > "$WORK/want"
cmp -s "$WORK/got" "$WORK/want" || fail "mid-file start"
L=$(grep -n -m1 '^line 60000 ' "$WORK/log" | cut -d: -f1)
before=$(grep -n -F "code 3 " "$WORK/log" | awk -F: -v l="$L" '$1 < l' | wc -l | tr -d ' ')
expect_eq "$(grep '^before-start' "$WORK/out" | cut -d' ' -f2)" "$before" "matches before the start"

# Positions and lengths: the match's line as the file holds it.
"$VLF" find "$WORK/log" "last line" | grep '^match ' > "$WORK/m"
pos=$(cut -d' ' -f3 "$WORK/m")
expect_eq "$(tail -c +$((pos + 1)) "$WORK/log")" "last line Error without line feed" "position of the last line"
expect_eq "$(cut -d' ' -f6 "$WORK/m")" "33" "length of a line without line feed"
"$VLF" find "$WORK/log" --max 1 "crlf Error" | grep -m1 '^match ' > "$WORK/m"
line=$(( $(cut -d' ' -f2 "$WORK/m") + 1 ))
expect_eq "$(cut -d' ' -f6 "$WORK/m")" "$(sed -n "${line}p" "$WORK/log" | wc -c | tr -d ' ')" "length of a CR LF line"

# The match limit: the chunks handed out before it was reached are still searched.
out=$("$VLF" find "$WORK/log" --max 10 "error")
[ "$(echo "$out" | grep -c '^match ')" -ge 10 ] || fail "limit: too few matches"

# Values of the first capture group.
"$VLF" find "$WORK/log" --max 100000000 --regex --value dec 'value=([0-9]+) error code 1 ' | grep '^match ' \
    | cut -d' ' -f5 > "$WORK/got"
grep -E 'value=([0-9]+) error code 1 ' "$WORK/log" | sed -E 's/.*value=([0-9]+) error.*/\1/' > "$WORK/want"
cmp -s "$WORK/got" "$WORK/want" || fail "decimal values"
"$VLF" find "$WORK/log" --max 100000000 --regex --value text 'code (3[0-6]) tail' | grep '^match ' \
    | cut -d' ' -f5 > "$WORK/got"
grep -E 'code (3[0-6]) tail' "$WORK/log" | sed -E 's/.*code (3[0-6]) tail.*/\1/' > "$WORK/want"
cmp -s "$WORK/got" "$WORK/want" || fail "text values"

# A regular expression that does not compile.
"$VLF" find "$WORK/log" --regex 'a(b' > "$WORK/out" 2>&1
expect_eq "$?" "1" "bad regex: exit code"
grep -q 'does not compile' "$WORK/out" || fail "bad regex: message"

# Byte pattern: LF followed by 'E' ("\nERROR ..." lines), reported on the line before.
"$VLF" find "$WORK/log" --max 100000000 --bytes 0a45 | found_lines > "$WORK/got"
grep -n '^E' "$WORK/log" | cut -d: -f1 | awk '$1 > 1 { print $1 - 1 }' > "$WORK/want"
cmp -s "$WORK/got" "$WORK/want" || fail "byte pattern"

# UTF-16 and a single-byte code page, with non-ASCII text.
python3 - "$WORK" <<'PY'
import sys
w = sys.argv[1]
lines = ['Zeile %d Größe %s' % (i, 'Fehler' if i % 7 == 0 else 'gut') for i in range(40000)]
open(w + '/u8', 'wb').write(('\n'.join(lines) + '\n').encode('utf-8'))
open(w + '/u16', 'wb').write(b'\xff\xfe' + ('\r\n'.join(lines) + '\r\n').encode('utf-16-le'))
open(w + '/cp', 'wb').write(('\n'.join(lines) + '\n').encode('cp1252'))
PY
grep -n 'Größe Fehler' "$WORK/u8" | cut -d: -f1 > "$WORK/want"
"$VLF" find "$WORK/u16" --max 100000000 'Größe Fehler' | found_lines > "$WORK/got"
cmp -s "$WORK/got" "$WORK/want" || fail "UTF-16"
"$VLF" find "$WORK/u16" --max 100000000 --regex 'ö.e F' --start 1000 | found_lines > "$WORK/got"
cmp -s "$WORK/got" "$WORK/want" || fail "UTF-16 regex with a start"
"$VLF" find "$WORK/cp" --max 100000000 --codepage 'Western European (Windows-1252)' 'Größe Fehler' \
    | found_lines > "$WORK/got"
cmp -s "$WORK/got" "$WORK/want" || fail "code page"
"$VLF" find "$WORK/cp" --max 100000000 --codepage 'Western European (Windows-1252)' --regex 'Gr.ße F' \
    | found_lines > "$WORK/got"
cmp -s "$WORK/got" "$WORK/want" || fail "code page regex"
"$VLF" find "$WORK/cp" --max 100000000 'Größe Fehler' | found_lines > "$WORK/got"
expect_eq "$(wc -l < "$WORK/got" | tr -d ' ')" "0" "UTF-8 text does not match code-page bytes"

[ "$failures" -eq 0 ] && echo "find tests passed"
exit $((failures > 0))
