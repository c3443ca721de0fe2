#!/usr/bin/env bash
# Drives vlf find, count and filter where a match could leave its line or run away: matches stay
# within one line as grep has them, a line a regular expression's limits cut short is counted and
# reported while the search goes on, the match limit keeps exactly the first matches, and the
# driver runs with the work tuning of its processor count.
source "$(dirname "$0")/common.sh" linematch "$1"

printf 'alpha foo\nbar omega\nfoo bar\n' > "$WORK/lines"
printf 'foo\nbar\nfoox\n' > "$WORK/short"
printf 'foo\nbar\n' > "$WORK/around"
printf 'ok line\nuser=\xe9mile failed with ERROR 42\nother\n' > "$WORK/invalid"
python3 - "$WORK" <<'PY'
import sys
w = sys.argv[1]
text = 'ok line\r\nuser=\ud800mile failed with ERROR 42\r\nother\r\n'
open(w + '/invalid16', 'wb').write(b'\xff\xfe' + text.encode('utf-16-le', 'surrogatepass'))
x36 = 'x' * 36
open(w + '/nested', 'w').write((x36 + '\n') * 3 + 'xxy here\n')
open(w + '/runaway', 'w').write('ok\n' * 2000 + 'x' * 40 + 'zy\n' + 'ok\n' * 2000)
open(w + '/long', 'w').write('a' * (64 << 20) + '\n')
PY

# The 1-based lines that matched (find, filter) or the total (count), and the lines cut short;
# the finish event names the lines cut short.
run_case() {  # command, file, options, expression
    local command=$1 file=$2 options=$3 expression=$4 out="$WORK/out"
    case $command in
    find) "$VLF" find "$WORK/$file" --max 100000000 $options "$expression" > "$out" ;;
    count) "$VLF" find "$WORK/$file" --count $options "$expression" > "$out" ;;
    filter) "$VLF" filter "$WORK/$file" --map $options "$expression" > "$out" ;;
    esac || echo "exit $?"
    case $command in
    find) echo "$(grep '^match ' "$out" | awk '{ print $2 + 1 }' | summarize)" ;;
    count) echo "$(grep '^total ' "$out" | cut -d' ' -f2)" ;;
    filter) echo "$(grep '^map ' "$out" | awk '{ print $3 + 1 }' | summarize)" ;;
    esac
    grep -E '^cut:? ' "$out" | awk '{ print $2 }'
    grep -E 'AsyncActionFinished|^finished:' "$out" | grep -o '[0-9.]* lines\? cut short' || echo "no cut text"
}
# Up to five line numbers as a list, more as their number.
summarize() {
    awk '{ l[NR] = $1 }
         END { if (NR > 5) print NR " lines"; else for (i = 1; i <= NR; i++) printf "%s%s", l[i], (i < NR ? " " : "") }'
}

# command, file, options, expression, result, lines cut short, separated by ';'
while IFS=';' read -r command file options expression result cut; do
    [ -z "$command" ] && continue
    cut_text="no cut text"
    [ "$cut" != 0 ] && cut_text="$cut line$([ "$cut" != 1 ] && echo s) cut short"
    expect_eq "$(run_case "$command" "$file" "$options" "$expression")" \
        "$(printf '%s\n%s\n%s' "$result" "$cut" "$cut_text")" "$command $options '$expression' over $file"
done <<'CASES'
find;lines;--regex;foo\sbar;3;0
find;lines;--regex;alpha[^z]*omega;;0
count;lines;--regex;\s;3;0
filter;lines;--regex;foo\sbar;3;0
filter;lines;--regex;alpha[^z]*omega;;0
find;around;--regex;foo(?!\s*bar);1;0
find;around;--regex;(?<!o\s)bar;2;0
find;short;--simple;foo?;3;0
find;invalid;--regex;.*ERROR;2;0
find;invalid;--wild;*ERROR*;2;0
filter;invalid;--wild;*ERROR*;2;0
find;invalid16;--regex;.*ERROR;2;0
find;invalid16;--wild;*ERROR*;2;0
find;nested;--regex;(x+x+)+y;4;0
find;runaway;--regex;(x+x+)+y|ok;4000 lines;1
count;runaway;--regex;(x+x+)+y|ok;4000;1
filter;runaway;--regex;(x+x+)+y|ok;4000 lines;1
filter;runaway;--regex --exclude;(x+x+)+y|ok;2001;1
count;long;--regex;^(a|aa)+$;0;1
CASES

# The match limit: exactly the first matches in file order, and the search says it stopped.
awk 'BEGIN { for (i = 0; i < 300000; i++) print "line " i " error " (i % 7) }' > "$WORK/many"
for threads in 1 8; do
    "$VLF" find "$WORK/many" --max 1000 --threads $threads error > "$WORK/out"
    grep '^match ' "$WORK/out" | awk '{ print $2 + 1 }' > "$WORK/got"
    seq 1 1000 > "$WORK/want"
    cmp -s "$WORK/got" "$WORK/want" ||
        fail "limit with $threads threads: $(wc -l < "$WORK/got") matches, not the first 1000"
    grep -q '^message Search finished (max. matches exceeded): 1000 matches' "$WORK/out" ||
        fail "limit with $threads threads: no limit message"
done

# The find runs with the tuning row of its search category (3: a regular expression).
VLF_LOG="$WORK/trace" "$VLF" find "$WORK/lines" --regex 'a.c' > /dev/null
row=$("$VLF" tuning | awk -F'[ ,:]+' '$1 == "category" && $2 == 3 { print $4, $6, $8, $10 }')
read -r blocks size threads divider <<< "$row"
expect_eq "$(grep -ao 'Find with .*' "$WORK/trace" | tr -d '\r' | head -1)" \
    "Find with $threads threads / size = $size, blocks = $blocks, divider = $divider" "tuning of a regex find"

[ "$failures" -eq 0 ] && echo "line match tests passed"
exit $((failures > 0))
