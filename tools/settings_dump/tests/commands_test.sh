#!/bin/sh
# The preferences list's context menu: what each row offers, and what the commands do.
. "$(dirname "$0")/common.sh"

# Variants of the fixture: no Master ID, no Master ID and no Slave ID, dark mode allowed.
sed 's|<RemoteId>M1</RemoteId>||' "$HERE/fixture.cfg" > "$WORK/slave.cfg"
sed -e 's|<RemoteId>M1</RemoteId>||' -e 's|<EncryptionID>abcd</EncryptionID>||' "$HERE/fixture.cfg" > "$WORK/none.cfg"
sed 's|<IdleDelay>|<AllowDarkMode>1</AllowDarkMode><IdleDelay>|' "$HERE/fixture.cfg" > "$WORK/dark.cfg"

menu() { "$DUMP" --config "$1" --menu "$2" 2>/dev/null | grep '^menu'; }

# config~row~offered commands ("menu (not shown)": nothing offered, no menu shown)
cp "$HERE/fixture.cfg" "$WORK/master.cfg"
while IFS='~' read -r cfg target want; do
    got=$(menu "$WORK/$cfg" "$target")
    [ "$got" = "$want" ] || fail "menu of $target in $cfg: '$got', want '$want'"
done <<'CASES'
master.cfg~34~menu 33074 33075
master.cfg~51~menu 33074 33075
master.cfg~55~menu 33074 33075
master.cfg~56~menu (not shown)
master.cfg~57~menu (not shown)
master.cfg~31#0~menu 33111
master.cfg~31#2~menu 33111
master.cfg~32~menu (not shown)
master.cfg~75#1~menu 33111
master.cfg~76#1~menu (not shown)
master.cfg~80~menu (not shown)
master.cfg~87~menu 33250
master.cfg~89~menu (not shown)
slave.cfg~87~menu (not shown)
slave.cfg~89~menu (not shown)
none.cfg~89~menu 33249
none.cfg~87~menu (not shown)
master.cfg~0~menu (not shown)
master.cfg~21~menu (not shown)
master.cfg~8~menu (not shown)
CASES

colours() { awk -F'\t' '$5 == "colour" { print $2 "=" $6 }' "$1"; }
"$DUMP" --config "$HERE/fixture.cfg" > "$WORK/before" 2>/dev/null
colours "$WORK/before" > "$WORK/before.colours"

# A command the row does not offer is not carried out.
"$DUMP" --config "$HERE/fixture.cfg" --command 33075@31 > "$WORK/one" 2>/dev/null
colours "$WORK/one" | cmp -s - "$WORK/before.colours" || fail "colours exchanged from a pattern row"

# Exchanging: every pair once, the markups stay; twice gives every colour back.
"$DUMP" --config "$HERE/fixture.cfg" --command 33075@34 > "$WORK/one" 2>/dev/null
expect "$WORK/one" 34 1 "1|34|Standard foreground||colour|FFFFFF|0"
expect "$WORK/one" 35 1 "1|35|Standard background||colour|000000|0"
expect "$WORK/one" 50 1 "1|50|Output: error foreground||colour|FFFFFF|0"
expect "$WORK/one" 51 1 "1|51|Output: error background||colour|0000FF|0"
expect "$WORK/one" 47 1 "1|47|Current line background||colour|000000|0"
expect "$WORK/one" 56 1 "1|56|Find markups||colour|0000FF|0"
expect "$WORK/one" 57 1 "1|57|Bookmark markups||colour|FF0000|0"
"$DUMP" --config "$HERE/fixture.cfg" --command 33075@34 --command 33075@51 > "$WORK/two" 2>/dev/null
colours "$WORK/two" | cmp -s - "$WORK/before.colours" || fail "exchanging twice: $(colours "$WORK/two" | diff "$WORK/before.colours" - | tr '\n' ' ')"

# Resetting: every colour to its default in light mode, the dark scheme where dark mode is allowed.
"$DUMP" --config "$HERE/fixture.cfg" --edit 34=123456 --edit 51=ABCDEF --edit 57=00FF00 \
    --command 33074@40 > "$WORK/one" 2> "$WORK/err"
grep -q '^host color-scheme light$' "$WORK/err" || fail "light reset: $(cat "$WORK/err")"
colours "$WORK/one" | cmp -s - "$WORK/before.colours" || fail "light reset: $(colours "$WORK/one" | diff "$WORK/before.colours" - | tr '\n' ' ')"
"$DUMP" --config "$WORK/dark.cfg" --command 33074@34 > "$WORK/one" 2> "$WORK/err"
grep -q '^host color-scheme dark$' "$WORK/err" || fail "dark reset: $(cat "$WORK/err")"
[ "$(row "$WORK/one" 35 1 | cut -f6)" != FFFFFF ] || fail "dark reset left the light background"

# Duplicating a pattern appends a copy, selects its row and edits it.
while IFS='~' read -r target n want; do
    "$DUMP" --config "$HERE/fixture.cfg" --command "33111@31#$target" > "$WORK/one" 2>/dev/null
    [ "$(row "$WORK/one" 31 4 | cut -f4)" = "$want" ] || fail "duplicate #$target: $(awk -F'\t' '$2 == 31' "$WORK/one" | cut -f4 | tr '\n' '|')"
    [ -z "$(row "$WORK/one" 31 5)" ] || fail "duplicate #$target added more than one pattern"
    grep -qx "selected 31 #$n" "$WORK/one" || fail "duplicate #$target: $(grep '^selected' "$WORK/one")"
    grep -qx "editing $want" "$WORK/one" || fail "duplicate #$target edits: $(grep '^editing' "$WORK/one")"
done <<'CASES'
1~3~YYYY-MM-DD hh:mm:ss.lll
2~3~DD.MM.YYYY
CASES

# Duplicating an account copies all five fields and selects the copy.
sed 's|<Url>sftp://host/%logs%</Url>|<Url>sftp://host/%logs%</Url><Certificate>/etc/c.pem</Certificate>|' \
    "$HERE/fixture.cfg" > "$WORK/cert.cfg"
"$DUMP" --config "$WORK/cert.cfg" --edit 76#1=ann --edit 78#1=secret --command 33111@75#1 \
    --save "$WORK/saved.cfg" > "$WORK/one" 2>/dev/null
grep -qx "selected 75 #2" "$WORK/one" || fail "account copy: $(grep '^selected' "$WORK/one")"
awk '/<AccountSetting .*Name="logs">/ { n = ++seen } n { print > ("'"$WORK"'/account" n) } /<\/AccountSetting>/ { n = 0 }' "$WORK/saved.cfg"
[ -s "$WORK/account2" ] && cmp -s "$WORK/account1" "$WORK/account2" || fail "account copy differs: $(cat "$WORK/account1" "$WORK/account2" 2>&1)"
grep -q '<Certificate>/etc/c.pem</Certificate>' "$WORK/account2" && grep -q '<User>' "$WORK/account2" \
    && grep -q '<Password>' "$WORK/account2" || fail "account copy lacks fields: $(cat "$WORK/account2")"

# Registering as master through the fake server, which answers -10 first.
CODE="$WORK/shared/macros/code.cs"
"$DUMP" --config "$WORK/none.cfg" --server-answers "-10:,0:UP7" --code-file "$CODE" --command 33249@89 \
    > "$WORK/one" 2> "$WORK/err"
[ "$(grep '^host \(register\|unregister\|show-file\)' "$WORK/err" | cut -d' ' -f2 | tr '\n' ' ')" = "register unregister register show-file " ] \
    || fail "registration calls: $(grep '^host' "$WORK/err" | tr '\n' '|')"
grep -qx "host show-file $CODE" "$WORK/err" || fail "code file not shown: $(grep show-file "$WORK/err")"
expect "$WORK/one" 89 1 "2|89|Master ID|UP7|text||0"
# The Slave ID is shown masked, a star a character: two GUIDs.
[ "$(row "$WORK/one" 87 1 | cut -f4)" = "$(printf '%064d' 0 | tr 0 '*')" ] || fail "no Slave ID: $(row "$WORK/one" 87 1)"
printf 'using System;\r\nusing System.Diagnostics;\r\nusing System.Collections;\r\nusing System.Collections.Generic;\r\nusing System.IO;\r\nusing System.Linq;\r\nusing Vuna;\r\nusing System.Globalization;\r\nusing System.Drawing;\r\nusing System.ComponentModel;\r\n\r\n\r\n// add shared macros here!' > "$WORK/template"
cmp -s "$CODE" "$WORK/template" || fail "code file: $(od -c "$CODE" | head -3)"

# An existing code file keeps its content and is not shown.
printf 'mine' > "$CODE"
"$DUMP" --config "$WORK/none.cfg" --server-answers "0:UP8" --code-file "$CODE" --command 33249@89 \
    > "$WORK/one" 2> "$WORK/err"
expect "$WORK/one" 89 1 "2|89|Master ID|UP8|text||0"
[ "$(cat "$CODE")" = mine ] || fail "existing code file overwritten"
! grep -q show-file "$WORK/err" || fail "existing code file shown"

# No upload id, or a failed exchange: nothing changes and nothing is shown.
for answers in "0:" "fail" "-10:,fail"; do
    rm -f "$CODE"
    "$DUMP" --config "$WORK/none.cfg" --server-answers "$answers" --code-file "$CODE" --command 33249@89 \
        > "$WORK/one" 2> "$WORK/err"
    expect "$WORK/one" 89 1 "2|89|Master ID||text||0"
    [ "$(row "$WORK/one" 87 1 | cut -f4)" = "" ] || fail "answers $answers set a Slave ID: $(row "$WORK/one" 87 1)"
    [ ! -e "$CODE" ] || fail "answers $answers wrote the code file"
    ! grep -q show-file "$WORK/err" || fail "answers $answers showed a file"
done

finish
