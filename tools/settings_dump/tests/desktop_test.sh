#!/bin/sh
# The file associations and the "Open with" extensions against the desktop entry of a private
# XDG home.
. "$(dirname "$0")/common.sh"

ENTRY="$XDG_DATA_HOME/applications/vuna.desktop"
openwith() { sed -n 's/^X-Vuna-OpenWith=//p' "$ENTRY" 2>/dev/null; }

# Associating two types writes them into the entry; the setting holds the typed text.
"$DUMP" --config "$HERE/fixture.cfg" --edit "73=log *.txt" --save "$WORK/a.cfg" > "$WORK/one" 2> "$WORK/err" ||
    fail "associations: $(cat "$WORK/err")"
grep -q "tip shown" "$WORK/err" && fail "a tip while the folder can be written"
[ "$(openwith)" = ".log;.txt;" ] || fail "entry after associating: '$(openwith)'"
[ "$(row "$WORK/one" 73 | cut -f4)" = "log *.txt" ] || fail "stored associations: $(row "$WORK/one" 73)"

# The first dump of a process reads the entry's extensions into the "Open with" row, without dots.
"$DUMP" --config "$WORK/a.cfg" > "$WORK/one" 2>/dev/null
[ "$(row "$WORK/one" 72 | cut -f4)" = "log txt" ] || fail "refreshed open-with: $(row "$WORK/one" 72)"

# Changing the associations takes the old types out and puts the new ones in.
"$DUMP" --config "$WORK/a.cfg" --edit "73=csv" --save "$WORK/b.cfg" > /dev/null 2>&1
[ "$(openwith)" = ".csv;" ] || fail "entry after re-associating: '$(openwith)'"

# The "Open with" row changes the entry's list from the stored text to the typed one.
"$DUMP" --config "$WORK/b.cfg" --edit "72=csv json" > "$WORK/one" 2>/dev/null
[ "$(openwith)" = ".csv;.json;" ] || fail "entry after open-with edit: '$(openwith)'"
[ "$(row "$WORK/one" 72 | cut -f4)" = "csv json" ] || fail "stored open-with: $(row "$WORK/one" 72)"

# A data folder that cannot be written (here: a file stands where a folder must be, which holds
# for root too): nothing changes, the stored list stays.
before=$(cat "$ENTRY")
: > "$WORK/plain-file"
XDG_DATA_HOME="$WORK/plain-file/data" "$DUMP" --config "$WORK/b.cfg" --edit "73=xml" > "$WORK/one" 2> "$WORK/err"
[ "$(row "$WORK/one" 73 | cut -f4)" = "csv" ] || fail "unwritable: stored associations changed: $(row "$WORK/one" 73)"
[ "$(cat "$ENTRY")" = "$before" ] || fail "unwritable: the entry changed"
grep -q "register-file-types" "$WORK/err" && fail "unwritable: the host was asked to register"
grep -qx "tip shown" "$WORK/err" || fail "unwritable: no tip when the edit began"
[ -e "$WORK/plain-file/data" ] && fail "unwritable: something was written"

finish
