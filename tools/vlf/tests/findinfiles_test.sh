#!/usr/bin/env bash
# Drives vlf findinfiles over generated trees: per-file counts agree with grep, the totals add
# up, folder walks list files in their order, and a stop or the count modes report as they should.
source "$(dirname "$0")/common.sh" findinfiles "$1"
field() { grep '^finished' "$WORK/out" | tr '\t' '\n' | grep "^$1=" | cut -d= -f2; }

# Logs with CR LF and LF lines, a UTF-16 file and its UTF-8 twin, an empty file, one without matches.
T=$WORK/tree
mkdir -p "$T"
awk 'BEGIN { srand(3); for (i = 0; i < 30000; i++) { k = int(rand() * 9);
        if (k == 0) printf "crlf rare Error %d\r\n", i; else if (k == 1) print "ERROR upper " i;
        else print "line " i " value " (i % 97) } }' > "$T/mixed.log"
awk 'BEGIN { for (i = 0; i < 5000; i++) print "plain " i (i % 13 == 0 ? " Error here" : "") }' > "$T/plain.log"
printf 'first Error line\r\nno match\r\nlast Error\r\n' > "$T/twin8.txt"
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE < "$T/twin8.txt"; } > "$T/twin16.txt"
: > "$T/empty.log"
printf 'nothing to see\n' > "$T/none.log"
ls "$T"/* | sort > "$WORK/list"

"$VLF" findinfiles --files "$WORK/list" --queued --case Error > "$WORK/out" || fail "file list: exit code"
expect_eq "$(grep -c '^queued' "$WORK/out")" "$(wc -l < "$WORK/list" | tr -d ' ')" "file list: queued"
grep '^queued' "$WORK/out" | cut -f2 > "$WORK/queued"
cmp -s "$WORK/queued" "$WORK/list" || fail "file list: queue order is not the paths' order"
for f in "$T"/*; do
    [ "$f" == "$T/twin16.txt" ] && want=$(grep -c -F Error "$T/twin8.txt") || want=$(grep -c -F Error "$f")
    got=$(awk -F'\t' -v p="$f" '$1 == "result" && $3 == p { print $2 }' "$WORK/out")
    expect_eq "${got:-0}" "$want" "count of $(basename "$f")"
done
expect_eq "$(field searched)" "$(grep -c '^queued' "$WORK/out")" "searched = queued"
expect_eq "$(field matches)" "$(awk -F'\t' '$1 == "result" { s += $2 } END { print s }' "$WORK/out")" "matches = sum"
expect_eq "$(field results)" "$(grep -c '^result' "$WORK/out")" "results"
size=$(cat "$T"/* | wc -c | tr -d ' ')
expect_eq "$(field bytes)" "$size/$size" "bytes"
expect_eq "$(field canceled)" "0" "not canceled"
expect_eq "$(field progress)" "$(wc -l < "$WORK/list" | tr -d ' ')" "one progress per file"
"$VLF" findinfiles --files "$WORK/list" Error > "$WORK/out"
expect_eq "$(awk -F'\t' -v p="$T/mixed.log" '$1 == "result" && $3 == p { print $2 }' "$WORK/out")" \
    "$(grep -c -F -i Error "$T/mixed.log")" "ignoring case"

# The lines of the UTF-16 file read as those of its twin, numbered from 1.
printf '%s\n' "$T/twin8.txt" "$T/twin16.txt" | "$VLF" findinfiles --files - --lines Error > "$WORK/out"
awk -F'\t' '$1 == "result" { f = $3 } $1 == "line" { print f "\t" $2 "\t" $3 }' "$WORK/out" > "$WORK/lines"
expect_eq "$(grep twin16 "$WORK/lines" | cut -f2-)" "$(grep twin8 "$WORK/lines" | cut -f2-)" "UTF-16 lines"
expect_eq "$(grep twin8 "$WORK/lines" | cut -f2- | tr '\t' ' ' | tr '\n' '|')" "1 first Error line|3 last Error|" "twin lines"

# Counting counts every occurrence; checking reports each matching file once.
"$VLF" findinfiles --files "$WORK/list" --count --case Error > "$WORK/out"
expect_eq "$(awk -F'\t' -v p="$T/mixed.log" '$1 == "result" && $3 == p { print $2 }' "$WORK/out")" \
    "$(grep -o -F Error "$T/mixed.log" | wc -l | tr -d ' ')" "count of mixed.log"
"$VLF" findinfiles --files "$WORK/list" --count --check Error > "$WORK/out"
expect_eq "$(grep -c '^result' "$WORK/out")" "4" "check: matching files"
expect_eq "$(grep '^result' "$WORK/out" | cut -f3 | sort -u | wc -l | tr -d ' ')" "4" "check: each once"
expect_eq "$(field progress)" "2" "check: progress only for files without matches"

# A stop before the start: no result, no progress, every listed file counted as searched.
"$VLF" findinfiles --files "$WORK/list" --stop Error > "$WORK/out"
expect_eq "$(grep -c '^result' "$WORK/out")" "0" "stop: results"
expect_eq "$(field progress)" "0" "stop: progress"
expect_eq "$(field searched)" "$(wc -l < "$WORK/list" | tr -d ' ')" "stop: searched"
expect_eq "$(field canceled)" "1" "stop: canceled"

# Folder walks: subfolders depth first before a folder's own files, a file two masks match once,
# a link to the parent does not loop, and without -r only the folder's own files.
F=$WORK/A
mkdir -p "$F/B/C" "$F/D"
for f in B/C/c.log B/b.log D/d.log a.log; do echo "Error in $f" > "$F/$f"; done
ln -s .. "$F/D/up"
"$VLF" findinfiles --folder "$F" --mask '*.log;a*' -r --queued Error > "$WORK/out" || fail "folder: exit code"
order=$(grep '^queued' "$WORK/out" | cut -f2 | sed "s|$F/||" | tr '\n' ' ')
[ "$order" == "B/C/c.log B/b.log D/d.log a.log " ] || [ "$order" == "D/d.log B/C/c.log B/b.log a.log " ] ||
    fail "folder order: $order"
expect_eq "$(field matches)" "4" "folder matches"
"$VLF" findinfiles --folder "$F" --mask '*' --queued Error > "$WORK/out"
expect_eq "$(grep '^queued' "$WORK/out" | cut -f2 | sed "s|$F/||" | tr '\n' ' ')" "a.log " "not recursive"

[ "$failures" -eq 0 ] || exit 1
echo "findinfiles: all passed"
