#!/usr/bin/env bash
# Drives vlf split: every output must equal what an awk reference sorts out of the same file.
source "$(dirname "$0")/common.sh" split "$1"
export TMPDIR=$WORK/tmp
mkdir -p "$TMPDIR"

# reference FILE OUTDIR OMIT IDS [REGEX]: one file per kept id, named like the split's outputs.
# A marker line holds only its id (a CR may end it); lines before the first marker go nowhere.
reference() {
    local name base ext
    name=$(basename "$1"); base=${name%.*}; ext=${name##*.}
    mkdir -p "$2"
    awk -v out="$2/$base." -v ext=".$ext" -v omit="$3" -v ids="$4" -v re="${5:-^\\[[0-9]*\\]\r?$}" '
        BEGIN { n = split(ids, list, ","); for (i = 1; i <= n; i++) keep[list[i]] = 1 }
        $0 ~ re {
            id = $0; sub(/\r$/, "", id)
            if (re ~ /^\^\\\[/) { id = substr(id, 2, length(id) - 2) } else { sub(/^thread=/, "", id) }
            cur = (n == 0 || id in keep) ? out id ext : ""
            if (cur != "" && omit != "1") printf "%s\n", $0 > cur
            next
        }
        cur != "" { printf "%s\n", $0 > cur }' "$1"
}

# check NAME FILE OUTDIR [vlf options]: the split's outputs are exactly the reference's.
check() {
    local name=$1 file=$2 ref=$3; shift 3
    local listing
    listing=$("$VLF" split "$file" "$@") || { fail "$name: vlf split failed"; return; }
    local got want
    got=$(echo "$listing" | while read -r path lines; do basename "$path"; done | sort)
    want=$(ls "$ref" | sort)
    [ "$got" == "$want" ] || { fail "$name: outputs [$got], expected [$want]"; return; }
    echo "$listing" | while read -r path lines; do
        cmp -s "$path" "$ref/$(basename "$path")" || echo "FAIL: $name: $(basename "$path") differs"
    done | grep . && failures=$((failures + 1))
    echo "$listing" | while read -r path lines; do
        want_lines=$(wc -l < "$ref/$(basename "$path")")
        [ "$lines" == "$want_lines" ] || echo "FAIL: $name: $(basename "$path") counted $lines lines, expected $want_lines"
    done | grep . && failures=$((failures + 1))
    echo "$listing" | while read -r path lines; do rm -f "$path"; done
}

# Interleaved threads, text before the first marker, sections much longer than a block, CR LF
# lines, lookalikes that are no markers.
awk 'BEGIN { srand(11); print "head line before any marker"; print "[5] not a marker";
    for (s = 0; s < 400; s++) {
        t = int(rand() * 6); if (t == 5) t = 17; printf "[%d]%s\n", t, (s % 7 == 0 ? "\r" : "")
        k = int(rand() * 40); if (s % 50 == 0) k = 3000
        for (j = 0; j < k; j++) {
            if (j % 9 == 0) printf "t%d line %d %d\r\n", t, s, j; else printf "t%d line %d %d with some words\n", t, s, j
        }
        if (s % 13 == 0) print "[17a]"
        if (s % 17 == 0) print "  [3]"
    } }' > "$WORK/server.log"

reference "$WORK/server.log" "$WORK/ref-all" 0 ""
check "all threads" "$WORK/server.log" "$WORK/ref-all"
check "small blocks, one thread" "$WORK/server.log" "$WORK/ref-all" --block-size 4096 --threads 1
check "small blocks, six threads" "$WORK/server.log" "$WORK/ref-all" --block-size 4096 --threads 6
check "odd block size" "$WORK/server.log" "$WORK/ref-all" --block-size 1000 --threads 3
reference "$WORK/server.log" "$WORK/ref-omit" 1 ""
check "omit markers" "$WORK/server.log" "$WORK/ref-omit" --omit-markers --block-size 8192
reference "$WORK/server.log" "$WORK/ref-ids" 0 "17,4"
check "ids 17,4" "$WORK/server.log" "$WORK/ref-ids" --ids 17,4 --block-size 4096

# A regular expression marker, a CR LF file and a name without extension.
awk 'BEGIN { srand(5); for (s = 0; s < 300; s++) { t = int(rand() * 4); printf "thread=w%d\r\n", t
    k = int(rand() * 30); for (j = 0; j < k; j++) printf "w%d %d %d\r\n", t, s, j } }' > "$WORK/crlf.txt"
reference "$WORK/crlf.txt" "$WORK/ref-re" 0 "" '^thread=[a-z0-9]+\r?$'
check "regex on CR LF" "$WORK/crlf.txt" "$WORK/ref-re" --pattern '^thread=(\w+)$' --block-size 2048

# UTF-16 with a byte-order mark: outputs carry the mark too.
iconv -f UTF-8 -t UTF-16LE "$WORK/server.log" > "$WORK/body16"
{ printf '\xff\xfe'; cat "$WORK/body16"; } > "$WORK/wide.log"
mkdir -p "$WORK/ref-wide"
for f in "$WORK"/ref-all/*; do
    { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$f"; } > "$WORK/ref-wide/wide.${f##*/server.}"
done
check "UTF-16" "$WORK/wide.log" "$WORK/ref-wide" --block-size 4096 --threads 4

# The last line without a line feed stays without one. Outputs go to the folder of the process
# inside the user's private temporary folder.
printf 'x\n[8]\nlast' > "$WORK/tail.log"
out=$("$VLF" split "$WORK/tail.log")
[[ "$out" == "$TMPDIR/vuna-$(id -u)/"[0-9]*-[0-9]*"/tail.8.log 2" ]] || fail "unterminated tail listing [$out]"
[ "$(cat "${out% 2}")" == "$(printf '[8]\nlast')" ] || fail "unterminated tail content"

# An output that cannot be written (the file-size limit) is reported, not listed, and the others
# are still written.
printf '[8]\na\n[9]\n%s\n' "$(head -c 4000 /dev/zero | tr '\0' b)" > "$WORK/tail.log"
out=$( (trap '' XFSZ; ulimit -f 2; exec "$VLF" split "$WORK/tail.log") 2> "$WORK/err"); rc=$?
[ $rc -eq 1 ] || fail "failed output: exit $rc"
[[ "$out" == "$TMPDIR/vuna-$(id -u)/"[0-9]*-[0-9]*"/tail.8.log 2" ]] || fail "failed output listing [$out]"
grep -q 'tail.9.log' "$WORK/err" || fail "failed output not reported: $(cat "$WORK/err")"

# A pattern that does not compile is an error, with nothing written.
"$VLF" split "$WORK/server.log" --pattern '^(\d+$' > "$WORK/out" 2> "$WORK/err"; rc=$?
[ $rc -eq 1 ] && [ ! -s "$WORK/out" ] && grep -q 'does not compile' "$WORK/err" || fail "bad pattern: exit $rc"

if [ $failures -gt 0 ]; then echo "$failures failure(s)"; exit 1; fi
echo "split tests passed"
