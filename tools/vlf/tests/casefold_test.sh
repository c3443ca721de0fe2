#!/usr/bin/env bash
# Ignoring case folds letters of every script: vlf find, count and filter agree with grep -i on
# UTF-8 and UTF-16 files, and a single-byte code page folds its own letters.
source "$(dirname "$0")/common.sh" casefold "$1"
export TMPDIR=$WORK LC_ALL=C.UTF-8

# Many chunks of mixed-case words from several scripts, between plain ASCII lines.
awk 'BEGIN { srand(11); split("Zürich ZÜRICH zürich ZüRiCh Zurich Ελλάδα ΕΛΛΆΔΑ Привет ПРИВЕТ привет Straße STRASSE ÆRØ ærø plain", w, " ");
        for (i = 0; i < 200000; i++) printf "%06d %s tail\n", i, w[1 + int(rand() * 16)] }' > "$WORK/u8.log"
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$WORK/u8.log"; } > "$WORK/u16.log"

found_lines() { grep '^match ' | awk '{ print $2 + 1 }'; }
total() { grep '^total ' | cut -d' ' -f2; }

for word in ZÜRICH zürich ελλάδα ΛΆΔΑ привет ærø STRAßE; do
    grep -n -i -F -- "$word" "$WORK/u8.log" | cut -d: -f1 > "$WORK/want"
    want=$(wc -l < "$WORK/want" | tr -d ' ')
    [ "$want" -gt 0 ] || fail "$word: the generated file holds no such line"
    for file in u8 u16; do
        "$VLF" find "$WORK/$file.log" --max 100000000 --ignore-case "$word" | found_lines > "$WORK/got"
        cmp -s "$WORK/got" "$WORK/want" || fail "$word ($file): find lines differ ($(wc -l < "$WORK/got") vs $want)"
        expect_eq "$("$VLF" find "$WORK/$file.log" --count --ignore-case "$word" | total)" \
            "$(grep -o -i -F -- "$word" "$WORK/u8.log" | wc -l | tr -d ' ')" "$word ($file): count"
    done
    "$VLF" filter "$WORK/u8.log" --ignore-case "$word" --copy "$WORK/filtered" > "$WORK/filter.txt" ||
        fail "$word: filter exit code"
    cmp -s "$WORK/filtered" <(grep -i -F -- "$word" "$WORK/u8.log") || fail "$word: filter output differs from grep"
done

# Matching case still tells the cases apart.
expect_eq "$("$VLF" find "$WORK/u8.log" --count ZÜRICH | total)" "$(grep -o -F ZÜRICH "$WORK/u8.log" | wc -l | tr -d ' ')" \
    "matching case"

# The same words in Windows-1252 bytes: the page's own letters fold.
grep -v -e Ελλάδα -e ΕΛΛΆΔΑ -e Привет -e ПРИВЕТ -e привет "$WORK/u8.log" > "$WORK/latin.log"
iconv -f UTF-8 -t CP1252 "$WORK/latin.log" > "$WORK/cp1252.log"
for word in ZÜRICH ærø; do
    "$VLF" find "$WORK/cp1252.log" --max 100000000 --ignore-case --codepage "Western European (Windows-1252)" \
        "$word" | found_lines > "$WORK/got"
    grep -n -i -F -- "$word" "$WORK/latin.log" | cut -d: -f1 > "$WORK/want"
    cmp -s "$WORK/got" "$WORK/want" || fail "$word (Windows-1252): find lines differ ($(wc -l < "$WORK/got") vs $(wc -l < "$WORK/want"))"
done

[ "$failures" -eq 0 ] && echo "case folding tests passed"
exit $((failures > 0))
