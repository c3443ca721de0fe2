#!/usr/bin/env bash
# Drives vlf splitfile and vlf modify: joined parts must give the file back, every part must start
# at a line start, and a modification must change exactly the lines sed changes.
source "$(dirname "$0")/common.sh" filesplit "$1"
export TMPDIR=$WORK/tmp
mkdir -p "$TMPDIR"

# checksplit NAME FILE MARKHEX [splitfile options]: parts (each starting with the mark, given
# as hex, once) joined after the mark give FILE; each part but the last ends with a line feed.
checksplit() {
    local name=$1 file=$2 mark=$3; shift 3
    local out=$WORK/$name.out joined=$WORK/$name.joined marklen=$(( ${#mark} / 2 )) n=0 lines=0
    rm -rf "$WORK/$name.parts"; mkdir -p "$WORK/$name.parts"
    if ! "$VLF" splitfile "$file" --dir "$WORK/$name.parts" "$@" >"$out"; then
        fail "$name: splitfile failed"; return
    fi
    head -c "$marklen" "$file" >"$joined"
    while read -r part count; do
        n=$((n + 1))
        [ "$(head -c "$marklen" "$part" | od -An -tx1 | tr -d ' \n')" = "$mark" ] || fail "$name: $part lacks the mark"
        if [ "$marklen" -gt 0 ] && [ "$(tail -c +$((marklen + 1)) "$part" | head -c "$marklen" | od -An -tx1 | tr -d ' \n')" = "$mark" ]; then
            fail "$name: $part has the mark twice"
        fi
        tail -c +$((marklen + 1)) "$part" >>"$joined"
        lines=$((lines + count))
        last=$part
        if [ -z "$mark" ]; then
            local want
            want=$(wc -l <"$part")
            [ -s "$part" ] && [ "$(tail -c 1 "$part" | od -An -tx1 | tr -d ' ')" != "0a" ] && want=$((want + 1))
            [ "$count" -eq "$want" ] || fail "$name: $part has $want lines, reported $count"
        fi
    done <"$out"
    cmp -s "$joined" "$file" || fail "$name: joined parts differ from the file"
    while read -r part count; do
        [ "$part" = "$last" ] && break
        [ "$(tail -c 1 "$part" | od -An -tx1 | tr -d ' ')" = "0a" ] || [ "$(tail -c 2 "$part" | od -An -tx1 | tr -d ' ')" = "0a00" ] ||
            fail "$name: $part does not end at a line end"
    done <"$out"
    echo "$name: $n parts, $lines lines"
}

awk 'BEGIN { for (i = 0; i < 100000; i++) printf "%d some text %s\n", i, substr("abcdefghijklmnopqrstuvwxyz", 1, i % 26) }' >"$WORK/plain.log"
checksplit plain-parts "$WORK/plain.log" "" --parts 7
checksplit plain-size "$WORK/plain.log" "" --size 50000
[ "$(wc -l <"$WORK/plain-parts.out")" -eq 7 ] || fail "plain-parts: not 7 parts"
awk '{ s += $2 } END { exit s == 100000 ? 0 : 1 }' "$WORK/plain-parts.out" || fail "plain-parts: line counts do not add up"
[ "$(head -1 "$WORK/plain-parts.out" | awk '{print $1}')" = "$WORK/plain-parts.parts/plain_0.log" ] || fail "plain-parts: part name"

sed 's/$/\r/' "$WORK/plain.log" >"$WORK/crlf.log"
checksplit crlf "$WORK/crlf.log" "" --parts 5
{ printf '\xEF\xBB\xBF'; cat "$WORK/plain.log"; } >"$WORK/mark.log"
checksplit utf8-mark "$WORK/mark.log" "efbbbf" --parts 4
{ printf '\xFF\xFE'; head -3000 "$WORK/crlf.log" | iconv -f UTF-8 -t UTF-16LE; } >"$WORK/wide.log"
checksplit utf16 "$WORK/wide.log" "fffe" --parts 6
printf 'one line without end' >"$WORK/one.log"
checksplit one-line "$WORK/one.log" "" --parts 3
: >"$WORK/empty.log"
"$VLF" splitfile "$WORK/empty.log" --parts 3 >/dev/null 2>&1 && fail "empty: split reported success"
"$VLF" splitfile "$WORK/plain.log" --parts 3 --dir "$WORK/missing" >/dev/null 2>&1 && fail "missing folder: success"

# checkmodify NAME FILE FIRST LAST TEXT...: like sed, lines are 1-based there.
checkmodify() {
    local name=$1 file=$2 first=$3 last=$4; shift 4
    local want=$WORK/$name.want eol=""
    [ "$(head -1 "$file" | tail -c 2 | od -An -tx1 | tr -d ' ')" = "0d0a" ] && eol=$'\r'
    cp "$file" "$WORK/$name.log"
    {
        sed -n "1,${first}p" "$file"
        for t in "$@"; do printf '%s%s\n' "$t" "$eol"; done
        sed -n "$((last + 2)),\$p" "$file"
    } >"$want"
    [ "$first" -eq 0 ] && { for t in "$@"; do printf '%s%s\n' "$t" "$eol"; done; sed -n "$((last + 2)),\$p" "$file"; } >"$want"
    "$VLF" modify "$WORK/$name.log" "$first" "$last" "$@" || { fail "$name: modify failed"; return; }
    diff -q "$want" "$WORK/$name.log" >/dev/null || fail "$name: modified file differs from sed's"
    [ "$(ls "$WORK" | grep -c -E '^[0-9A-F]{32}$')" -eq 0 ] || fail "$name: a copy was left"
}
checkmodify replace "$WORK/plain.log" 100 104 "new line" "second new line"
checkmodify insert "$WORK/plain.log" 5 4 "inserted"
checkmodify delete "$WORK/plain.log" 0 9
checkmodify crlf-replace "$WORK/crlf.log" 99990 99999 "tail"
checkmodify middle "$WORK/plain.log" 54321 54400 "in the middle"
"$VLF" modify "$WORK/plain.log" 5 2 x 2>/dev/null && fail "bad range accepted"
cmp -s "$WORK/plain.log" "$WORK/replace.log" && fail "replace: nothing changed"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "all filesplit checks passed"
