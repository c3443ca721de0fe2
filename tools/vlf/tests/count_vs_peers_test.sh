#!/usr/bin/env bash
# Counts, matching lines and filters agree with grep and rg at every thread count: a word, a word
# ignoring case (letters outside ASCII) and a regular expression over files of several chunks with
# line feeds, CR LF and invalid UTF-8, and over the same text in UTF-16LE. vlf find --count counts
# matches (grep -o, rg --count-matches), vlf match and vlf filter count and keep lines (grep -c).
source "$(dirname "$0")/common.sh" peercount "$1"
export TMPDIR=$WORK LC_ALL=C.UTF-8
RG=$(command -v rg || true)

python3 - "$WORK" <<'PY'
import random, sys
w = sys.argv[1]
rnd = random.Random(7)
cities = ['Zürich', 'ZÜRICH', 'zürich', 'ZüRiCh', 'Zurich', 'Bern', 'zürichsee']
parts = []
for i in range(120000):
    level = rnd.choice(['INFO', 'INFO', 'WARN', 'ERROR', 'DEBUG'])
    status = rnd.choice(['200', '404', '5123', '51234', '5999', '500'])
    line = f'2026-03-01 10:{i % 60:02d}:{i % 59:02d} {level} [w-{i % 7}] status={status} city={rnd.choice(cities)}'
    if i % 13 == 0:
        line += ' again ERROR ERROR'  # more matches than lines
    if i % 17 == 0:
        line += ' ' + 'x' * rnd.randint(100, 3000)
    parts.append(line)
text = '\n'.join(parts) + '\n'
open(w + '/lf.log', 'w', encoding='utf-8').write(text)
open(w + '/crlf.log', 'w', encoding='utf-8', newline='').write(text.replace('\n', '\r\n'))
# Invalid bytes next to the words: a lone lead byte, a stray continuation byte, a cut sequence.
raw = text.encode('utf-8').split(b'\n')
for k in range(0, len(raw) - 1, 11):
    raw[k] = raw[k].replace(b'city=', b'\xc3city=\x80', 1).replace(b'status=', b'\xff\xe2\x82status=', 1)
open(w + '/invalid.log', 'wb').write(b'\n'.join(raw))
open(w + '/u16.log', 'wb').write(b'\xff\xfe' + text.replace('\n', '\r\n').encode('utf-16-le'))
open(w + '/u16.utf8', 'w', encoding='utf-8', newline='').write(text.replace('\n', '\r\n'))
PY

# label; vlf find options and expression; vlf match pattern, mode and flag; grep's and rg's options
# and pattern
while IFS=';' read -r label find_args match_args grep_args rg_args; do
    [ -z "$label" ] && continue
    for file in lf crlf invalid u16; do
        source_text=$WORK/$file.log
        [ "$file" = u16 ] && source_text=$WORK/u16.utf8
        # shellcheck disable=SC2086
        want_lines=$(grep -a -c $grep_args "$source_text")
        # shellcheck disable=SC2086
        want_matches=$(grep -a -o $grep_args "$source_text" | wc -l | tr -d ' ')
        [ "$want_lines" -gt 0 ] && [ "$want_matches" -gt "$want_lines" ] ||
            [ "$label" != word ] || fail "$label ($file): the fixture has no line with two matches"
        if [ -n "$RG" ] && [ "$file" != u16 ]; then
            # shellcheck disable=SC2086
            expect_eq "$("$RG" -c $rg_args "$source_text")" "$want_lines" "$label ($file): rg -c against grep -c"
            # shellcheck disable=SC2086
            expect_eq "$("$RG" --count-matches $rg_args "$source_text")" "$want_matches" \
                "$label ($file): rg --count-matches against grep -o"
        fi
        for threads in 1 2 8 15; do
            # shellcheck disable=SC2086
            expect_eq "$("$VLF" find "$WORK/$file.log" --count --threads $threads $find_args |
                awk '$1 == "total" { print $2 }')" "$want_matches" "$label ($file, $threads threads): count"
            # shellcheck disable=SC2086
            expect_eq "$("$VLF" match $match_args "$WORK/$file.log" --threads $threads)" "$want_lines" \
                "$label ($file, $threads threads): matching lines"
        done
        [ "$file" = u16 ] && continue
        for threads in 1 8; do
            # shellcheck disable=SC2086
            "$VLF" filter "$WORK/$file.log" --threads $threads --copy "$WORK/filtered" $find_args > /dev/null ||
                fail "$label ($file, $threads threads): filter exit code"
            # shellcheck disable=SC2086
            cmp -s "$WORK/filtered" <(grep -a $grep_args "$source_text") ||
                fail "$label ($file, $threads threads): filter output differs from grep"
        done
    done
done <<'CASES'
word;ERROR;ERROR text;-F ERROR;-F ERROR
ignoring case;--ignore-case zürich;zürich text --nocase;-i -F zürich;-i -F zürich
regex;--regex status=5[0-9]{3}\b;status=5[0-9]{3}\b regex;-E status=5[0-9]{3}\b;status=5[0-9]{3}\b
CASES

[ "$failures" -eq 0 ] && echo "counts agree with grep and rg"
exit $((failures > 0))
