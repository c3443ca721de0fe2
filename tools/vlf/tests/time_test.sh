#!/usr/bin/env bash
# Drives vlf timestamps and vlf deltas: time values of lines, delta-time search and collection on
# generated files (LF, CR LF, UTF-16, chunk borders).
source "$(dirname "$0")/common.sh" time "$1"
# line and delta of each match
matches() { grep '^match' | awk '{ print $3, $7 }'; }

P='hh:mm:ss.lll.iii'
printf '00:00:00.000.010 a\n00:00:00.000.015 bb\nno stamp here\n00:00:00.000.040 ccc\n' > "$WORK/three"

# Time values of lines; -1 for a line without a stamp; the last stamp.
"$VLF" timestamps "$WORK/three" --pattern "$P" > "$WORK/ts"
expect_eq "$(sed -n 2,5p "$WORK/ts" | cut -d' ' -f1,2 | tr '\n' ' ')" "0 10 1 15 2 -1 3 40 " "time values"
expect_eq "$(tail -1 "$WORK/ts")" "last: 40" "last time stamp"
"$VLF" timestamps "$WORK/three" --pattern 'YYYY-MM-DD hh:mm:ss' > "$WORK/none"
expect_eq "$(sed -n 1p "$WORK/none")" "pattern: " "no pattern fits"
expect_eq "$(tail -1 "$WORK/none")" "last: -1" "no last time stamp"
printf '2023-06-01 12:00:00,250 INFO\n' > "$WORK/cal"
expect_eq "$("$VLF" timestamps "$WORK/cal" --pattern 'YYYY-MM-DD hh:mm:ss,lll' | sed -n 2p | cut -d' ' -f2)" \
    "13330094400250000" "calendar value"

# Search with a minimum, open ranges, collection, and the texts of the events.
"$VLF" deltas "$WORK/three" --pattern "$P" --min 20 > "$WORK/d"
expect_eq "$(grep '^match' "$WORK/d")" "match line 3 position 53 delta 25 length 20 time 40 expression -1" "search"
expect_eq "$(grep '^started' "$WORK/d")" "started: Searching for delta times [20,<any>]" "start text"
grep -q '^finished: Delta time search finished: 1 matches, used time = [0-9.]* m\?s (value 1, canceled 0)$' "$WORK/d" ||
    fail "finish text: $(grep '^finished' "$WORK/d")"
expect_eq "$("$VLF" deltas "$WORK/three" --pattern "$P" --max 2500000 | grep '^started')" \
    "started: Searching for delta times [<any>,2.500.000]" "range text with a maximum"
expect_eq "$("$VLF" deltas "$WORK/three" --pattern "$P" | matches | tr '\n' ' ')" "1 5 3 25 " "open range"
"$VLF" deltas "$WORK/three" --pattern "$P" --collect > "$WORK/c"
expect_eq "$(grep '^delta' "$WORK/c" | tr '\n' ' ')" "delta 5 delta 25 " "collection"
expect_eq "$(grep '^started' "$WORK/c")" "started: Collecting delta times in range [<any>,<any>]" "collection start"
grep -q '^finished: Collecting delta times finished, 2 matches, used time = ' "$WORK/c" || fail "collection finish"

# A delta across a chunk border: the file cut right behind the second line's line feed.
"$VLF" deltas "$WORK/three" --pattern "$P" --min 20 --block 39 > "$WORK/b"
expect_eq "$(grep '^match' "$WORK/b")" "match line 3 position 53 delta 25 length 0 time -1 expression 0" \
    "match across a chunk border"
expect_eq "$("$VLF" deltas "$WORK/three" --pattern "$P" --collect --block 39 | grep '^delta' | tr '\n' ' ')" \
    "delta 5 delta 25 " "collection across a chunk border"

# CR LF and UTF-16 (with byte-order mark): the same lines and deltas; UTF-16 positions and
# lengths in bytes and characters.
sed 's/$/\r/' "$WORK/three" > "$WORK/crlf"
expect_eq "$("$VLF" deltas "$WORK/crlf" --pattern "$P" --min 20 | grep '^match')" \
    "match line 3 position 56 delta 25 length 21 time 40 expression -1" "CR LF"
{ printf '\xFF\xFE'; iconv -f UTF-8 -t UTF-16LE "$WORK/crlf"; } > "$WORK/utf16"
expect_eq "$("$VLF" deltas "$WORK/utf16" --pattern "$P" --min 20 | grep '^match')" \
    "match line 3 position 114 delta 25 length 21 time 40 expression -1" "UTF-16"
expect_eq "$("$VLF" timestamps "$WORK/utf16" --pattern "$P" | sed -n 5p)" "3 40 00:00:00.000.040 ccc" "UTF-16 line"

# A large file: the same matches however the file is cut, and as awk computes them; a stamp
# with an invalid date is passed over.
awk 'BEGIN { srand(11); t = 0; line = 0;
        for (i = 0; i < 120000; i++) {
            d = (i % 101 == 0) ? 3001000 + i : int(rand() * 1000); t += d;
            if (i > 0 && d >= 3000000) print line, d > "/dev/stderr";
            printf "2024-01-%02d %02d:%02d:%02d,%03d entry %d\n", 1 + int(t / 86400000000), int(t / 3600000000) % 24,
                int(t / 60000000) % 60, int(t / 1000000) % 60, int(t / 1000) % 1000, i; line++;
            if (i % 17 == 0) { printf "2024-02-30 00:00:00,000 no such day\r\n"; line++ }
        } }' > "$WORK/big" 2> "$WORK/want.txt"
# The millisecond pattern drops the microseconds: compare what it can see.
for block in 0 65536 1000003; do
    opts=""
    [ "$block" -gt 0 ] && opts="--block $block"
    "$VLF" deltas "$WORK/big" --pattern 'YYYY-MM-DD hh:mm:ss,lll' --min 3000000 $opts | matches > "$WORK/got$block"
done
cmp -s "$WORK/got0" "$WORK/got65536" || fail "matches differ between block sizes 0 and 65536"
cmp -s "$WORK/got0" "$WORK/got1000003" || fail "matches differ between block sizes 0 and 1000003"
expect_eq "$(cut -d' ' -f1 "$WORK/got0" | tr '\n' ' ')" "$(cut -d' ' -f1 "$WORK/want.txt" | tr '\n' ' ')" \
    "lines of the large matches"
n=$("$VLF" deltas "$WORK/big" --pattern 'YYYY-MM-DD hh:mm:ss,lll' --collect --block 65536 | grep -c '^delta')
expect_eq "$n" "119999" "one delta per valid stamp but the first"

[ "$failures" -eq 0 ] && echo "all time checks passed"
exit "$failures"
