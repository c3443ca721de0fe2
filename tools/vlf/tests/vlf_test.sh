#!/usr/bin/env bash
# Drives vlf as scripts and benchmarks use it and compares with what standard tools say.
source "$(dirname "$0")/common.sh" test "$1"
export TMPDIR=$WORK

# read: the bytes tail -c / head -c cut, also with a section start and past the end.
head -c 200000 /dev/urandom > "$WORK/data.bin"
for range in "0 100" "1000 5000" "199990 100" "250000 10"; do
    set -- $range
    "$VLF" read "$WORK/data.bin" "$1" "$2" > "$WORK/got" 2>/dev/null
    tail -c +$(($1 + 1)) "$WORK/data.bin" | head -c "$2" > "$WORK/want"
    cmp -s "$WORK/got" "$WORK/want" || fail "read $range"
done
"$VLF" read "$WORK/data.bin" 10 50 --section 1000 > "$WORK/got" 2>/dev/null
tail -c +1011 "$WORK/data.bin" | head -c 50 > "$WORK/want"
cmp -s "$WORK/got" "$WORK/want" || fail "read with a section start"
short=$("$VLF" read "$WORK/data.bin" 199990 100 2>&1 >/dev/null)
expect_eq "$short" "short read: 10 of 100 bytes at 199990" "short count"
counters=$("$VLF" read "$WORK/data.bin" 5000 100 --buffer 4096 8192 --counters 2>&1 >/dev/null)
expect_eq "$counters" "disk reads: 0, disk bytes: 0, copied bytes: 100" "read inside a window"

# check: the states of a scripted sequence, with the file held open throughout. The shell holds
# every replaced file as well, so no new file can get the number of one that went away; the whole
# sequence is compared at once.
printf 'line 1\n' > "$WORK/app.log"
exec 7<"$WORK/app.log"
coproc CHECK { "$VLF" check "$WORK/app.log" --hold; }
states=()
step() {
    [ -n "$1" ] && eval "$1"
    echo check >&"${CHECK[1]}"
    read -r -t 60 state <&"${CHECK[0]}" || state="(no answer)"
    states+=("$state")
}
read -r -t 60 first <&"${CHECK[0]}" || first="(no answer)"
states+=("$first")
step ""
step "printf 'line 2\n' >> '$WORK/app.log'"
step "truncate -s 3 '$WORK/app.log'"
step "rm '$WORK/app.log'"
step "printf 'back\n' > '$WORK/app.log'; exec 8<'$WORK/app.log'"
step "mv '$WORK/app.log' '$WORK/app.log.1'; printf 'back\n' > '$WORK/app.log'"
step ""
echo quit >&"${CHECK[1]}"
wait "$CHECK_PID" 2>/dev/null
exec 7<&- 8<&-
expect_eq "${states[*]}" "Continued Unchanged Continued Recreated Deleted Recreated Recreated Unchanged" \
    "states of first, nothing, append, truncate, delete, create, rename and create, nothing"

# forced mirror: the ranges merge and the copy is gone after the last release.
mirror=$("$VLF" read "$WORK/data.bin" 0 100 50 100 --mirror 2>&1 >/dev/null)
expect_eq "$mirror" $'mirror ranges: {0,150}\nmirror file after release: deleted' "mirror"
ls "$WORK"/vuna-mirror-* > /dev/null 2>&1 && fail "mirror temp file left behind"

# code pages: the list, decoding and encoding.
pages=$("$VLF" codepages)
expect_eq "$(echo "$pages" | head -1)" $'0\tUTF8' "UTF8 first"
echo "$pages" | tail -n +2 | cut -f2 | LC_ALL=C sort -c || fail "code pages sorted"
expect_eq "$("$VLF" decode C3A9)" $'00E9\té' "UTF-8"
expect_eq "$("$VLF" decode E941)" $'00E9 0041\téA' "byte-wise fallback"
expect_eq "$("$VLF" decode 6100)" $'0061 25A0\ta■' "zero byte"
expect_eq "$("$VLF" decode --codepage 'Western European (Windows-1252)' 80 81 41)" $'20AC 25A0 0041\t€■A' "cp1252"
expect_eq "$("$VLF" encode --codepage 'Western European (Windows-1252)' '€é✓')" "80 E9 3F" "encode cp1252"
bad=$(mktemp -d "$WORK/pages-XXXXXX")
printf 'Name: Broken\n0xZZ\n\n\x01\x02garbage\n' > "$bad/broken.txt"
expect_eq "$("$VLF" codepages --dir "$bad" | cut -f2 | tr '\n' ' ')" "UTF8 Broken " "malformed mapping file"

# tuning: the rows per processor count.
expect_eq "$("$VLF" tuning --cpus 4 | sed -n 4p)" "category 2: blocks 2, size 5, threads 4, divider 3" "tuning 4"
expect_eq "$("$VLF" tuning --cpus 8 | sed -n 7p)" "category 5: blocks 3, size 7, threads 7, divider 4" "tuning 8"
expect_eq "$("$VLF" tuning --cpus 12 | sed -n 3p)" "category 1: blocks 3, size 2, threads 8, divider 2" "tuning 12"
expect_eq "$("$VLF" tuning --cpus 16 | sed -n 5p)" "category 3: blocks 4, size 3, threads 8, divider 3" "tuning 16"
expect_eq "$("$VLF" tuning --cpus 24 | sed -n 2p)" "category 0: blocks 2, size 3, threads 8, divider 4" "tuning 24"

# Line files. Reference line count: line feeds, plus one when the file is not empty and does not
# end with one (for UTF-16 the last unit 0A 00).
ref_count() { # FILE WIDE
    local lf size tail
    lf=$(tr -cd '\n' < "$1" | wc -c)
    size=$(stat -c %s "$1")
    if [ "$size" -gt 0 ]; then
        if [ "$2" = 1 ]; then tail=$(tail -c 2 "$1" | od -An -tx1 | tr -d ' \n'); [ "$tail" = "0a00" ] || lf=$((lf + 1))
        else tail=$(tail -c 1 "$1" | od -An -tx1 | tr -d ' \n'); [ "$tail" = "0a" ] || lf=$((lf + 1)); fi
    fi
    echo "$lf"
}
F=$WORK/fx
mkdir -p "$F"
: > "$F/empty"
printf 'a' > "$F/a"
printf 'a\n' > "$F/a_lf"
printf 'one\r\ntwo\r\n\r\nthree' > "$F/crlf"
printf '\xef\xbb\xbfhead\nbody\nend' > "$F/utf8bom"
printf 'first\r\nsecond\nthird\n' | iconv -f UTF-8 -t UTF-16LE > "$F/utf16nobom.body"
{ printf '\xff\xfe'; cat "$F/utf16nobom.body"; } > "$F/utf16bom"
for i in $(seq 1 30); do printf 'line %d of a file without a mark\n' "$i"; done | iconv -f UTF-8 -t UTF-16LE > "$F/utf16nobom"
printf 'a\0b\nc\0\0d\n\0\0\0\ne' > "$F/nul"
{ for i in $(seq 1 40); do echo "short $i"; done; head -c 307200 /dev/zero | tr '\0' 'L'; echo; for i in $(seq 1 40); do echo "after $i"; done; } > "$F/longline"
for i in $(seq 1 50); do printf 'record %d\r' "$i"; done > "$F/cronly"
{ cat "$F/utf16bom"; printf 'x'; } > "$F/utf16odd"
for fx in empty a a_lf crlf cronly utf8bom utf16bom utf16nobom utf16odd nul longline; do
    wide=0; case $fx in utf16*) wide=1 ;; esac
    want=$(ref_count "$F/$fx" $wide)
    for page in 4096 ""; do
        got=$("$VLF" count "$F/$fx" ${page:+--page $page})
        expect_eq "$got" "$want" "count $fx ${page:-default page}"
    done
done

# lines: what sed -n prints, with CR before LF and the byte-order mark dropped, UTF-16 as UTF-8.
ref_lines() { # FILE FIRST LAST (0-based)
    sed -n "$(($2 + 1)),$(($3 + 1))p" "$1" | sed -e '1s/^\xef\xbb\xbf//' -e 's/\r$//' -e '$a\'
}
LC_ALL=C awk 'BEGIN { for (i = 1; i <= 3000; i++) {
    if (i % 5 == 0) printf "crlf line %d\r\n", i
    else if (i % 5 == 1) { x = sprintf("%*s", i % 200, ""); gsub(/ /, "x", x); printf "tab\tline %d %s\n", i, x }
    else printf "line %d\n", i }
    printf "no final line feed" }' > "$F/mixed"
{ printf '\xef\xbb\xbf'; cat "$F/mixed"; } > "$F/mixedbom"
for spec in "mixed 0 9" "mixed 1000 1400" "mixed 2990 3000" "mixedbom 0 3" "longline 35 45" "crlf 0 3" "utf8bom 0 2"; do
    set -- $spec
    for page in 4096 ""; do
        "$VLF" lines "$F/$1" "$2" "$3" ${page:+--page $page} > "$WORK/got" || fail "lines $spec exit"
        ref_lines "$F/$1" "$2" "$3" > "$WORK/want"
        cmp -s "$WORK/got" "$WORK/want" || fail "lines $spec ${page:-default page}"
    done
done
# From the end (-1 the last line): the few last lines come from the table as opened, more of them
# and ranges into the middle after indexing; --exact indexes first. The same lines either way.
total=$(awk 'END { print NR }' "$F/mixed")
for spec in "-3 -1" "-40 -38" "-1500 -1490" "0 -1" "5 -2990" "-3001 -3000"; do
    set -- $spec
    from=$(( $1 < 0 ? total + $1 : $1 )); to=$(( $2 < 0 ? total + $2 : $2 ))
    ref_lines "$F/mixed" "$from" "$to" > "$WORK/want"
    for opts in "--page 4096" "" "--page 4096 --exact"; do
        "$VLF" lines "$F/mixed" "$1" "$2" $opts > "$WORK/got" || fail "lines $spec $opts exit"
        cmp -s "$WORK/got" "$WORK/want" || fail "lines $spec ${opts:-default page}"
    done
done
out=$("$VLF" lines "$F/mixed" -3002 -1 2>&1 >/dev/null); rc=$?
[ $rc -eq 1 ] && expect_eq "$out" "vlf lines: no line -3002" "lines before the start" ||
    fail "lines before the start exit $rc"
"$VLF" lines "$F/mixed" -1 -3 > /dev/null 2>&1; expect_eq "$?" "2" "lines in reverse order"
"$VLF" lines "$F/utf16bom" 0 2 --page 4096 > "$WORK/got"
iconv -f UTF-16LE -t UTF-8 "$F/utf16bom" | sed -e '1s/^\xef\xbb\xbf//' -e 's/\r$//' > "$WORK/want"
cmp -s "$WORK/got" "$WORK/want" || fail "lines utf16 with mark"
"$VLF" lines "$F/utf16nobom" 5 9 > "$WORK/got"
iconv -f UTF-16LE -t UTF-8 "$F/utf16nobom" | sed -n 6,10p > "$WORK/want"
cmp -s "$WORK/got" "$WORK/want" || fail "lines utf16 without mark"
out=$("$VLF" lines "$F/a_lf" 0 1 2>&1 >/dev/null); rc=$?
[ $rc -eq 1 ] && expect_eq "$out" "vlf lines: no line 1" "lines past the end" || fail "lines past the end exit $rc"

# info: encoding, mark and content flags, and the quick head check.
info_of() { "$VLF" info "$1" | grep -E "^($2):" | tr '\n' ' '; }
expect_eq "$(info_of "$F/utf16bom" 'encoding|bom|wide|quick content offset|quick wide')" \
    "encoding: -1 bom: 2 wide: 1 quick content offset: 2 quick wide: 1 " "info utf16 with mark"
expect_eq "$(info_of "$F/utf16nobom" 'encoding|bom|wide|quick wide')" "encoding: -1 bom: 0 wide: 1 quick wide: 1 " "info utf16 without mark"
printf 'a UTF-16 text without any line end, long enough to tell' | iconv -f UTF-8 -t UTF-16LE > "$F/utf16noend"
expect_eq "$(info_of "$F/utf16noend" 'encoding|quick wide')" "encoding: -1 quick wide: 1 " "info utf16 by its zero bytes"
expect_eq "$(info_of "$F/cronly" 'lines|lf only|quick wide')" "lf only: 0 lines: 1 quick wide: 0 " "info cr only"
expect_eq "$(info_of "$F/utf8bom" 'encoding|bom|utf8 mark|quick content offset|quick utf8 mark|quick wide')" \
    "encoding: -2 bom: 3 utf8 mark: 1 quick content offset: 3 quick utf8 mark: 1 quick wide: 0 " "info utf8 mark"
expect_eq "$(info_of "$F/crlf" 'encoding|binary|lf only|nul')" "encoding: 0 binary: 0 lf only: 0 nul: 0 " "info crlf"
longest=$(LC_ALL=C awk '{ if (length($0) > m) m = length($0) } END { print m }' "$F/mixed")
expect_eq "$(info_of "$F/mixed" 'lf only|longest')" "lf only: 0 longest: $longest " "info mixed"
expect_eq "$(info_of "$F/a_lf" 'lf only|quick read')" "lf only: 1 quick read: 1 " "info lf only"
expect_eq "$(info_of "$F/nul" 'nul')" "nul: 1 " "info nul"
head -c 100000 /dev/urandom > "$F/random"
expect_eq "$(info_of "$F/random" 'binary')" "binary: 1 " "info binary"
expect_eq "$(info_of "$F/missing" 'lines|quick read')" "lines: 0 quick read: 0 " "info missing file"

# pos2line / line2pos over a 1 MB mixed file with 4 KiB pages: lines cross blocks, some are
# longer than a page. Every line start round-trips and every byte maps to its line.
LC_ALL=C awk 'BEGIN { pad = sprintf("%0150d", 0); w = "W"; while (length(w) < 20000) w = w w
    for (i = 1; i <= 12000; i++) {
    if (i % 997 == 0) print substr(w, 1, 5000 + i)
    else printf "entry %d %s\r\n", i, substr(pad, 1, i * 7 % 150) } }' | head -c 1000000 > "$F/mb"
LC_ALL=C awk '{ print off + 0; off += length($0) + 1 }' "$F/mb" > "$WORK/starts"
size=$(stat -c %s "$F/mb")
lines=$(wc -l < "$WORK/starts")
expect_eq "$("$VLF" count "$F/mb" --page 4096)" "$lines" "1 MB count"
"$VLF" line2pos "$F/mb" --page 4096 < <(seq 0 $((lines - 1))) > "$WORK/got"
cmp -s "$WORK/got" "$WORK/starts" || fail "line2pos of every line"
"$VLF" pos2line "$F/mb" --page 4096 < "$WORK/starts" > "$WORK/got"
seq 0 $((lines - 1)) | cmp -s - "$WORK/got" || fail "pos2line of every line start"
"$VLF" pos2line "$F/mb" --page 4096 < <(seq 0 $((size - 1))) > "$WORK/got"
LC_ALL=C awk -v size="$size" 'NR > 1 { for (p = prev; p < $1; p++) print NR - 2 } { prev = $1 }
    END { for (p = prev; p < size; p++) print NR - 1 }' "$WORK/starts" > "$WORK/want"
cmp -s "$WORK/got" "$WORK/want" || fail "pos2line of every byte"

# A 100 MB file: opening analyses blocks 0, n-2 and n-1 and gives every other block block 0's
# count; building the line information gives the exact count. Block 0 is dense, the rest not,
# so the estimate is far off.
big=$WORK/big.log
{ yes 'x' | head -c 131072; yes 'a log line of medium length, much as a program writes them' | head -c 104726528; } > "$big"
bs=131072
bsize=$(stat -c %s "$big")
n=$(((bsize + bs - 1) / bs))
l0=$(head -c $bs "$big" | wc -l)
ln2=$(tail -c +$(((n - 2) * bs + 1)) "$big" | head -c $bs | wc -l)
ln1=$(tail -c +$(((n - 1) * bs + 1)) "$big" | wc -l)
estimate=$((l0 * (n - 2) + ln2 + ln1))
[ "$(tail -c 1 "$big" | od -An -tx1 | tr -d ' ')" = "0a" ] || estimate=$((estimate + 1))
expect_eq "$("$VLF" count "$big" --estimate)" \
    "$(printf 'estimate: %d\nblocks: %d\nanalysed: 0 %d %d\nexact: %d' $estimate $n $((n - 2)) $((n - 1)) "$(ref_count "$big" 0)")" "100 MB estimate"
rm -f "$big"

# Fixed-record mode: 32-byte records, the last one short.
head -c 100 "$F/mixed" > "$F/hundred"
expect_eq "$("$VLF" count "$F/hundred" --fixed)" "4" "fixed records"
expect_eq "$("$VLF" pos2line "$F/hundred" --fixed 0 31 32 99)" $'0\n0\n1\n3' "fixed record positions"
expect_eq "$("$VLF" line2pos "$F/hundred" --fixed 3 4)" $'96\n100' "fixed record starts"

[ "$failures" -eq 0 ] && echo "vlf: all checks passed"
exit "$failures"
