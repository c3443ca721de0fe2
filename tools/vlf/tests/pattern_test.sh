#!/usr/bin/env bash
# Drives the pattern subcommands of vlf and compares the line counts with grep.
source "$(dirname "$0")/common.sh" pattern "$1"

# A generated log with CR LF lines, an unterminated last line and a long line.
awk 'BEGIN { srand(7); for (i = 0; i < 20000; i++) {
        lvl = (i % 7 == 0) ? "ERROR" : ((i % 5 == 0) ? "warn" : "info");
        printf "2026-12-%02d 10:%02d:%02d %s id=%d user%d\r\n", i % 28 + 1, i % 60, i % 60, lvl, i, int(rand() * 100) } }' \
    > "$WORK/app.log"
{ head -c 50000 /dev/zero | tr '\0' x; printf ' ERROR\nlast line ERROR'; } >> "$WORK/app.log"

for args in "ERROR text" "warn text" "id=1.*user9 regex" "^2026-12-0[1-3] regex" "ERROR$ regex"; do
    set -- $args
    got=$("$VLF" match "$1" "$2" "$WORK/app.log")
    want=$(grep -c -E -- "$1" "$WORK/app.log")
    [ "$1" == "ERROR\$" ] && want=$(tr -d '\r' < "$WORK/app.log" | grep -c -E -- "$1")
    expect_eq "$got" "$want" "match $args"
done
# Worker threads give the same counts.
for mode in "ERROR text" "id=1.*user9 regex" "id=[d2] simple"; do
    set -- $mode
    expect_eq "$("$VLF" match "$1" "$2" "$WORK/app.log" --threads 6)" "$("$VLF" match "$1" "$2" "$WORK/app.log")" "threads $mode"
done
expect_eq "$("$VLF" match error text "$WORK/app.log" --nocase)" "$(grep -c -i error "$WORK/app.log")" "text ignoring case"
# '?' (like '.') never takes the CR of a CR LF line end.
expect_eq "$("$VLF" match 'user9?' wild "$WORK/app.log")" "$(tr -d '\r' < "$WORK/app.log" | grep -c -E 'user9.')" "wildcards"
expect_eq "$("$VLF" match 'id=[d2]u' simple "$WORK/app.log")" "0" "simple pattern needs the literal right after"
expect_eq "$("$VLF" match 'id=[d2] ' simple "$WORK/app.log")" "$(grep -c -E 'id=[0-9]{2} ' "$WORK/app.log")" "simple pattern"

# The same file as UTF-16 gives the same counts.
iconv -f UTF-8 -t UTF-16LE "$WORK/app.log" > "$WORK/app16.log"
expect_eq "$("$VLF" match ERROR text "$WORK/app16.log" --encoding utf16)" "$(grep -c ERROR "$WORK/app.log")" "UTF-16 text"
expect_eq "$("$VLF" match '^2026-12-0[1-3]' regex "$WORK/app16.log" --encoding utf16)" \
    "$(grep -c -E '^2026-12-0[1-3]' "$WORK/app.log")" "UTF-16 regex"

# Messages of the simple-pattern language, and a regex that does not compile.
expect_eq "$("$VLF" pattern --simple d4 'on 2024-01-05')" "3 7 2024" "bare class"
expect_eq "$("$VLF" pattern --simple 'ab[d2' x)" "Runaway argument started at position 2!" "runaway"
expect_eq "$("$VLF" pattern --simple 'a\b' x)" "Misplaced escape character at position 1!" "escape"
expect_eq "$("$VLF" pattern --simple 'a]' x)" "Unexpected closing tag found at position 1" "closing tag"
expect_eq "$("$VLF" pattern --simple '(a)(b)' x)" \
    "Mismatched markup placements: Only one pair of markup brackets is allowed (1 open / 1 close)." "markup"
expect_eq "$("$VLF" pattern --simple '[x]' x)" 'Unsupported content flag in expression (supported are "Ulh*dh").' "flag"
expect_eq "$("$VLF" pattern --simple '[d-1]' x)" "Unsupported size definition found." "size"
expect_eq "$("$VLF" pattern --regex '(x' x)" "missing closing parenthesis at offset 2" "regex error"

# A runaway regular expression ends its own search with a message, not the process.
printf '%s y\n' "$(printf 'x%.0s' $(seq 1 40))" > "$WORK/runaway.log"
"$VLF" match '(x+x+)+y' regex "$WORK/runaway.log" > /dev/null 2> "$WORK/err"
expect_eq "$?" "1" "runaway exit code"
grep -q "match limit" "$WORK/err" || fail "runaway message"

[ "$failures" -eq 0 ] && echo "all pattern checks passed"
exit "$failures"
