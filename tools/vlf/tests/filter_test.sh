#!/usr/bin/env bash
# Filters generated files through vlf and compares the filtered output with grep / grep -v.
source "$(dirname "$0")/common.sh" filter "$1"
export TMPDIR=$WORK

# Runs vlf filter with the arguments after the name, keeping the output as $WORK/$name.out.
run() {
    local name=$1
    shift
    "$VLF" filter "$@" --copy "$WORK/$name.out" > "$WORK/$name.txt" 2> "$WORK/$name.err" || fail "$name: exit code"
    local path
    path=$(sed -n 's/^output: //p' "$WORK/$name.txt")
    [ -n "$path" ] || fail "$name: no output path"
    [ ! -e "$path" ] || fail "$name: the filtered output was not deleted on close"
}
# The grep result with a final line feed added where the source lacked it.
same() {
    local name=$1 want=$2
    cmp -s <(cat "$WORK/$name.out"; [ -s "$WORK/$name.out" ] && [ -n "$(tail -c 1 "$WORK/$name.out")" ] && echo) "$want" ||
        fail "$name: output differs from grep"
    local lines
    lines=$(sed -n 's/^lines: //p' "$WORK/$name.txt")
    [ "$lines" == "$(wc -l < "$want")" ] || fail "$name: line count $lines, grep has $(wc -l < "$want")"
}

# A log with CR LF lines, long and empty lines, and no final line feed.
awk 'BEGIN { srand(7); for (i = 0; i < 60000; i++) {
        k = int(rand() * 10);
        if (k == 0) printf "\r\n";
        else if (k == 1) { printf "%06d LONG ", i; for (j = 0; j < 300; j++) printf "x"; printf " WARN\r\n" }
        else printf "%06d %s value=%d\r\n", i, (k < 4 ? "ERROR" : (k < 7 ? "warn" : "info")), int(rand() * 1000) }
      printf "059999 ERROR last line without line feed" }' > "$WORK/crlf.log"

for threads in 1 4; do
    run "text$threads" "$WORK/crlf.log" --threads "$threads" --page 4096 ERROR
    grep -a ERROR "$WORK/crlf.log" > "$WORK/want"
    same "text$threads" "$WORK/want"
    run "exclude$threads" "$WORK/crlf.log" --threads "$threads" --page 4096 --exclude ERROR warn
    grep -a -v -e ERROR -e warn "$WORK/crlf.log" > "$WORK/want"
    same "exclude$threads" "$WORK/want"
done
# Portions of any size commit the same table.
cmp -s <(grep '^run' "$WORK/text1.txt") <(grep '^run' "$WORK/text4.txt") || fail "run tables differ by threads"

run regex "$WORK/crlf.log" --regex 'value=9[0-9]$' --page 8192
grep -a -E $'value=9[0-9]\r?$' "$WORK/crlf.log" > "$WORK/want"
same regex "$WORK/want"
run nocase "$WORK/crlf.log" --ignore-case warn
grep -a -i warn "$WORK/crlf.log" > "$WORK/want"
same nocase "$WORK/want"
run wild "$WORK/crlf.log" --wild '0?0?1? info*=1'
grep -a -E '0.0.1. info.*=1' "$WORK/crlf.log" > "$WORK/want"
same wild "$WORK/want"
run nothing "$WORK/crlf.log" 'no such text'
[ ! -s "$WORK/nothing.out" ] || fail "nothing: output not empty"
grep -q '^runs: 0$' "$WORK/nothing.txt" || fail "nothing: runs left"

# The mapping lists the source line of every filtered line, as grep -n does.
run map "$WORK/crlf.log" --map --page 4096 --threads 3 ERROR
grep -a -n ERROR "$WORK/crlf.log" | cut -d: -f1 | awk '{ print "map " NR - 1 " " $1 - 1 }' > "$WORK/want"
cmp -s <(grep '^map' "$WORK/map.txt") "$WORK/want" || fail "map: differs from grep -n"

# A small run limit keeps every line but only the first runs.
run limit "$WORK/crlf.log" --limit 5 --page 4096 ERROR
grep -a ERROR "$WORK/crlf.log" > "$WORK/want"
same limit "$WORK/want"
grep -q '^runs: 5$' "$WORK/limit.txt" || fail "limit: table not cut at 5"

# UTF-16 with byte-order mark: the output is UTF-16 without it.
(printf '\xff\xfe'; tr -d '\r' < "$WORK/crlf.log" | head -n 5000 | sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16LE) > "$WORK/wide.log"
run wide "$WORK/wide.log" --page 4096 --threads 4 ERROR
tr -d '\r' < "$WORK/crlf.log" | head -n 5000 | sed 's/$/\r/' | grep -a ERROR > "$WORK/want"
cmp -s <(iconv -f UTF-16LE -t UTF-8 "$WORK/wide.out") "$WORK/want" || fail "wide: output differs from grep"

# Follow: lines appended while the runtime filter runs, one of them completing the last line.
printf 'keep 0\ndrop 1\nkeep 2 begun' > "$WORK/grow.log"
(
    sleep 1.5
    printf ' and ended\n' >> "$WORK/grow.log"
    for i in $(seq 3 40); do printf 'keep %d\ndrop %d\n' "$i" "$i" >> "$WORK/grow.log"; sleep 0.02; done
) &
writer=$!
run follow "$WORK/grow.log" --follow 4 --map keep
wait "$writer"
grep -a keep "$WORK/grow.log" > "$WORK/want"
same follow "$WORK/want"
grep -a -n keep "$WORK/grow.log" | cut -d: -f1 | awk '{ print "map " NR - 1 " " $1 - 1 }' > "$WORK/want"
cmp -s <(grep '^map' "$WORK/follow.txt") "$WORK/want" || fail "follow: mapping differs from grep -n"

# A pattern that does not compile is an error, not an empty filter.
"$VLF" filter "$WORK/crlf.log" --regex '(' > /dev/null 2>&1 && fail "bad regex accepted"

[ "$failures" -eq 0 ] && echo "filter tests passed"
exit "$failures"
