#!/usr/bin/env bash
# Drives vlf as scripts and benchmarks use it and compares with what standard tools say.
set -u
VLF=$1
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vlf-test-XXXXXX")
export TMPDIR=$WORK
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_eq() { [ "$1" == "$2" ] || fail "$3: got [$1], expected [$2]"; }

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

# check: the states of a scripted sequence, with the file held open throughout.
printf 'line 1\n' > "$WORK/app.log"
coproc CHECK { "$VLF" check "$WORK/app.log" --hold; }
step() {
    [ -n "$1" ] && eval "$1"
    echo check >&"${CHECK[1]}"
    read -r state <&"${CHECK[0]}"
    expect_eq "$state" "$2" "check after '$1'"
}
read -r first <&"${CHECK[0]}"
expect_eq "$first" "Continued" "first check"
step "" Unchanged
step "printf 'line 2\n' >> '$WORK/app.log'" Continued
step "truncate -s 3 '$WORK/app.log'" Recreated
step "rm '$WORK/app.log'" Deleted
step "printf 'back\n' > '$WORK/app.log'" Recreated
step "mv '$WORK/app.log' '$WORK/app.log.1'; printf 'back\n' > '$WORK/app.log'" Recreated
step "" Unchanged
echo quit >&"${CHECK[1]}"
wait "$CHECK_PID" 2>/dev/null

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
expect_eq "$("$VLF" tuning --cpus 12 | sed -n 3p)" "category 1: blocks 3, size 2, threads 2, divider 2" "tuning 12"
expect_eq "$("$VLF" tuning --cpus 16 | sed -n 5p)" "category 3: blocks 4, size 3, threads 8, divider 3" "tuning 16"
expect_eq "$("$VLF" tuning --cpus 24 | sed -n 2p)" "category 0: blocks 2, size 3, threads 2, divider 4" "tuning 24"

[ "$failures" -eq 0 ] && echo "vlf: all checks passed"
exit "$failures"
