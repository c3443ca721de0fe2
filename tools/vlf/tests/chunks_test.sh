#!/usr/bin/env bash
# Drives vlf chunks: the chunks of a file rejoined with their line ends give the file back.
source "$(dirname "$0")/common.sh" chunks "$1"
ref_lines() { local n; n=$(wc -l < "$1"); [ -s "$1" ] && [ "$(tail -c 1 "$1" | od -An -tx1 | tr -d ' ')" != "0a" ] && n=$((n + 1)); echo "$n"; }

# Lines of all lengths, one longer than several blocks, CR LF, empty lines, no final line feed.
awk 'BEGIN { srand(3); for (i = 0; i < 30000; i++) {
        k = int(rand() * 20); if (k == 0) print ""; else if (k == 1) printf "crlf %d\r\n", i;
        else { s = "line " i; for (j = 0; j < k; j++) s = s " word"; print s } } }' > "$WORK/log"
head -c 200000 /dev/zero | tr '\0' L >> "$WORK/log"
printf '\nlast line without line feed' >> "$WORK/log"
lines=$(ref_lines "$WORK/log")
for opts in "--block 65536" "--block 4096 --threads 1" "--block 1000 --ring 2 --own-pool" "--block 1048576 --budget 1"; do
    out=$("$VLF" chunks "$WORK/log" $opts --join "$WORK/joined" | tail -1)
    cmp -s "$WORK/log" "$WORK/joined" || fail "rejoined with $opts"
    expect_eq "${out#* * lines }" "$lines" "line count with $opts"
done
# Results do not depend on the number of threads.
"$VLF" chunks "$WORK/log" --block 8192 --threads 1 > "$WORK/one"
"$VLF" chunks "$WORK/log" --block 8192 --threads 6 > "$WORK/six"
cmp -s "$WORK/one" "$WORK/six" || fail "1 and 6 threads differ"

# Split budget on a 300,000-byte text in one block: 1 -> 2 chunks, 2 -> 4; no line feed in the
# first half -> 1 chunk.
yes "$(printf '%099d' 0)" | head -c 300000 > "$WORK/split"
expect_eq "$("$VLF" chunks "$WORK/split" --block 1048576 --budget 1 | tail -1 | cut -d' ' -f2)" "2" "budget 1"
expect_eq "$("$VLF" chunks "$WORK/split" --block 1048576 --budget 2 | tail -1 | cut -d' ' -f2)" "4" "budget 2"
{ head -c 160000 /dev/zero | tr '\0' b; echo; yes cc | head -c 139999; } > "$WORK/half"
expect_eq "$("$VLF" chunks "$WORK/half" --block 1048576 --budget 3 | tail -1 | cut -d' ' -f2)" "1" "no line feed in the first half"

# A mid-file start: forward to the end, then wrapped from the start, ending exactly at P.
P=$(grep -b -m1 '^line 15000' "$WORK/log" | cut -d: -f1)
"$VLF" chunks "$WORK/log" --block 16384 --start "$P" --join "$WORK/wrapped" > "$WORK/wlist"
{ tail -c +$((P + 1)) "$WORK/log"; head -c "$P" "$WORK/log"; } > "$WORK/want"
cmp -s "$WORK/want" "$WORK/wrapped" || fail "mid-file start order"
expect_eq "$(head -1 "$WORK/wlist" | cut -d' ' -f2,4)" "$P 0" "first chunk at P"
last=$(grep -v '^chunks' "$WORK/wlist" | tail -1)
set -- $last
expect_eq "$(($2 + $3 + 1)) $4" "$P 1" "last wrapped chunk ends at P"

# Byte-order marks: the first chunk starts after them.
{ printf '\xEF\xBB\xBF'; seq 1 1000; } > "$WORK/bom8"
expect_eq "$("$VLF" chunks "$WORK/bom8" | head -1 | cut -d' ' -f2)" "3" "UTF-8 mark"
{ printf '\xFF\xFE'; seq 1 1000 | iconv -f UTF-8 -t UTF-16LE; } > "$WORK/bom16"
"$VLF" chunks "$WORK/bom16" --block 4096 --join "$WORK/j16" > "$WORK/l16"
expect_eq "$(head -1 "$WORK/l16" | cut -d' ' -f2)" "2" "UTF-16 mark"
expect_eq "$(tail -1 "$WORK/l16" | cut -d' ' -f4)" "1000" "UTF-16 line count"
cmp -s <(tail -c +3 "$WORK/bom16") "$WORK/j16" || fail "UTF-16 rejoined"

# Cancel with slow consumers ends the run; nothing after the blocks already read.
out=$(timeout 60 "$VLF" chunks "$WORK/log" --block 4096 --budget 0 --ring 2 --slow 5 --cancel-after 3 | tail -1)
case "$out" in *cancelled) ;; *) fail "cancel: $out" ;; esac

[ "$failures" -eq 0 ] && echo "all chunk checks passed"
exit "$failures"
