#!/usr/bin/env bash
# Drives vlf where its writes cannot be done (a full device, the file-size limit standing in for a
# full disk): every command says so and exits non-zero, and nothing cut short passes for a result.
source "$(dirname "$0")/common.sh" writes "$1"
export TMPDIR=$WORK/tmp
mkdir -p "$TMPDIR"

seq -f 'line %g of the log' 0 199999 > "$WORK/log"
seq -f 'line %g' 0 9 > "$WORK/small"

# limited KIB CMD...: runs CMD with files limited to KIB KiB; a write past it fails with EFBIG.
limited() {
    local kib=$1; shift
    (trap '' XFSZ; ulimit -f "$kib"; exec "$@")
}

# Output on a full device: NAME, then the command. Each exits non-zero and names the failure.
while IFS='|' read -r name args; do
    # shellcheck disable=SC2086
    "$VLF" $args > /dev/full 2> "$WORK/err"
    rc=$?
    [ "$rc" -ne 0 ] || fail "$name on a full device: exit 0"
    grep -q "cannot write the output" "$WORK/err" || fail "$name on a full device: no reason given: $(head -c 300 "$WORK/err")"
done <<CASES
lines|lines $WORK/small 0 9
select|select $WORK/small 2-4
count|count $WORK/log
read|read $WORK/small 0 40
find|find $WORK/small line
CASES

# Output cut by the file-size limit: the same, with more output than the limit holds.
limited 64 "$VLF" lines "$WORK/log" 0 199999 > "$WORK/cut" 2> "$WORK/err"
rc=$?
[ "$rc" -ne 0 ] || fail "lines cut by the file-size limit: exit 0"
grep -q "cannot write the output" "$WORK/err" || fail "lines cut by the file-size limit: no reason given"

# read: a length is what was asked for, not an allocation: a huge one reads what the file holds.
"$VLF" read "$WORK/small" 0 1000000000000 > "$WORK/got" 2> "$WORK/err"
rc=$?
expect_eq "$rc" 0 "read of a huge length: exit code"
cmp -s "$WORK/got" "$WORK/small" || fail "read of a huge length: not the file's bytes"
expect_eq "$(cat "$WORK/err")" "short read: $(wc -c < "$WORK/small") of 1000000000000 bytes at 0" "read of a huge length: short count"

# filter: an output that cannot be written fails the filter, and --copy makes no copy of it;
# an earlier file of the copy's name stays as it was.
echo "an earlier copy" > "$WORK/copy"
limited 256 "$VLF" filter "$WORK/log" --copy "$WORK/copy" line > "$WORK/out" 2> "$WORK/err"
rc=$?
expect_eq "$rc" 1 "filter on a full disk: exit code"
grep -q "^canceled: 1$" "$WORK/out" || fail "filter on a full disk: not canceled: $(head -3 "$WORK/out")"
grep -q "^lines: 0$" "$WORK/out" || fail "filter on a full disk: lines left: $(grep lines: "$WORK/out")"
grep -q "^finished: Filter finished (cannot write the output: File too large), used time = " "$WORK/out" ||
    fail "filter on a full disk: finish text: $(grep finished: "$WORK/out")"
grep -q "cannot write the filtered output: File too large" "$WORK/err" || fail "filter on a full disk: no reason given"
expect_eq "$(cat "$WORK/copy")" "an earlier copy" "filter on a full disk: the earlier copy"
# With room the same filter is whole, and so is its copy.
"$VLF" filter "$WORK/log" --copy "$WORK/copy" line > "$WORK/out" 2> "$WORK/err" || fail "filter with room: exit code"
cmp -s "$WORK/copy" "$WORK/log" || fail "filter with room: the copy differs from the kept lines"
# A copy that cannot be made names the failure and leaves no part behind.
"$VLF" filter "$WORK/log" --copy "$WORK/no/such/folder/copy" line > /dev/null 2> "$WORK/err"
expect_eq "$?" 1 "copy into a missing folder: exit code"
grep -q "cannot copy the output" "$WORK/err" || fail "copy into a missing folder: no reason given"

# splitfile: parts that could not be written are removed, and so they are not listed.
mkdir -p "$WORK/parts"
limited 512 "$VLF" splitfile "$WORK/log" --parts 4 --dir "$WORK/parts" > "$WORK/out" 2> "$WORK/err"
rc=$?
expect_eq "$rc" 1 "splitfile on a full disk: exit code"
while read -r part count; do
    [ -f "$part" ] || fail "splitfile on a full disk: lists $part, which is not there"
    [ "$count" -gt 0 ] || fail "splitfile on a full disk: $part listed with $count lines"
done < "$WORK/out"
expect_eq "$(ls "$WORK/parts" | wc -l)" "$(wc -l < "$WORK/out")" "splitfile on a full disk: listed parts"
grep -q "was not written" "$WORK/err" || fail "splitfile on a full disk: the failed parts are not named"

# A filter killed midway leaves its output in the folder of its process; the next process to
# start removes it.
"$VLF" filter "$WORK/log" --follow 60 line > /dev/null 2>&1 &
pid=$!
folder=
for _ in $(seq 1 300); do
    folder=$(ls -d "$TMPDIR/vuna-$(id -u)/$pid-"* 2>/dev/null)
    [ -n "$folder" ] && [ -n "$(find "$folder" -type f -size +0 2>/dev/null)" ] && break
    sleep 0.1
done
kill -9 "$pid"; wait "$pid" 2>/dev/null
[ -n "$folder" ] && [ -n "$(find "$folder" -type f -size +0)" ] || fail "killed filter: no output in its folder"
"$VLF" count "$WORK/small" > /dev/null
[ ! -e "$folder" ] || fail "killed filter: its output is still there: $(ls "$folder")"

[ "$failures" == 0 ] || exit 1
echo "all passed"
