#!/usr/bin/env bash
# index through the background pass: the event list, the exact count, the cache and its name.
source "$(dirname "$0")/common.sh" index-test "$1"
export TMPDIR=$WORK
export XDG_CACHE_HOME=$WORK/xdg

# A few MB of lines of varied length, the last one unterminated; a CRLF file; an empty file.
awk 'BEGIN { for (i = 0; i < 150000; i++) { printf "line %d", i; for (j = 0; j < i % 37; j++) printf "x"; print "" } }' \
    > "$WORK/a.log"
printf 'tail without line feed' >> "$WORK/a.log"
printf 'one\r\ntwo\r\nthree\r\n' > "$WORK/crlf.log"
: > "$WORK/empty.log"
for f in a.log crlf.log empty.log; do
    want=$(($(wc -l < "$WORK/$f") + ($(tail -c 1 "$WORK/$f" | wc -l) == 0 && $(wc -c < "$WORK/$f") > 0 ? 1 : 0)))
    out=$("$VLF" index "$WORK/$f" --events 2>/dev/null)
    expect_eq "$(grep '^lines' <<< "$out")" "lines $want" "count of $f"
    expect_eq "$(grep '^event' <<< "$out" | tail -1 | cut -d' ' -f3-)" \
        "eCallbackEvent_AsyncActionFinished eAsyncActionType_LineInfo $(grep '^event' <<< "$out" | tail -1 | cut -d' ' -f5) complete" \
        "last event of $f"
    seqs=$(grep '^event' <<< "$out" | cut -d' ' -f2)
    expect_eq "$(sort -n <<< "$seqs" | uniq)" "$seqs" "sequence numbers of $f increase"
done

# Cache: the second run comes from the cache with the same count; a change makes it count again.
first=$("$VLF" index "$WORK/a.log" --cache "$WORK/cache" 2>/dev/null)
second=$("$VLF" index "$WORK/a.log" --cache "$WORK/cache" 2>/dev/null)
expect_eq "$(grep '^cached' <<< "$first")" "cached no" "first run"
expect_eq "$(grep '^cached' <<< "$second")" "cached yes" "second run"
expect_eq "$(grep '^lines' <<< "$second")" "$(grep '^lines' <<< "$first")" "cached count"
name=$(grep '^cache /' <<< "$second" | cut -d' ' -f2)
[[ "$(basename "$name")" =~ ^[0-9a-f]{32}\.li$ ]] || fail "cache name $name"
[ -f "$name" ] || fail "cache file missing"
want=$(printf '%s' "$WORK/a.log" | tr a-z A-Z | iconv -f UTF-8 -t UTF-16LE | md5sum | cut -d' ' -f1)
expect_eq "$(basename "$name")" "$want.li" "cache name is the digest of the upper-cased path"
printf '\nmore\n' >> "$WORK/a.log"
third=$("$VLF" index "$WORK/a.log" --cache "$WORK/cache" 2>/dev/null)
expect_eq "$(grep '^cached' <<< "$third")" "cached no" "changed file"
expect_eq "$(grep '^lines' <<< "$third")" "lines 150002" "count after the change"
# A foreign file in its place is ignored.
head -c 5000 /dev/urandom > "$name"
fourth=$("$VLF" index "$WORK/a.log" --cache "$WORK/cache" 2>/dev/null)
expect_eq "$(grep '^lines' <<< "$fourth")" "lines 150002" "count despite a foreign cache"
# Every spelling of the path finds the cache of the one file.
mkdir "$WORK/sub"
vlf=$(realpath "$VLF")
for spelling in "a.log" "./a.log" "sub/../a.log" "$WORK//sub/./../a.log"; do
    run=$(cd "$WORK" && "$vlf" index "$spelling" --cache "$WORK/cache" 2>/dev/null)
    expect_eq "$(grep '^cached' <<< "$run")" "cached yes" "cache through $spelling"
    expect_eq "$(grep '^cache /' <<< "$run" | cut -d' ' -f2)" "$name" "cache name of $spelling"
done
# A file deleted while it is indexed (the pass over 32-byte blocks takes seconds): never a
# complete count, always a failure that names the file.
seq 1 3000000 > "$WORK/gone.log"
"$VLF" index "$WORK/gone.log" --page 64 > "$WORK/gone.out" 2> "$WORK/gone.err" &
pid=$!
sleep 0.3
rm "$WORK/gone.log"
wait $pid
expect_eq "$?" 1 "deleted while indexed: exit code"
grep -qF "$WORK/gone.log: " "$WORK/gone.err" || fail "deleted while indexed: message [$(cat "$WORK/gone.err")]"
# Without --cache nothing is written to the default folder either.
"$VLF" index "$WORK/a.log" > /dev/null 2>&1
[ -e "$XDG_CACHE_HOME" ] && fail "cache written without --cache"

[ "$failures" -eq 0 ] && echo "all passed"
exit $((failures > 0))
