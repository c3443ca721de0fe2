#!/usr/bin/env bash
# Saving from the window, checked by the files on disk against sed and cmp: keep and delete the
# selected lines and save them, the save dialog's proposal, copies, the selection to a file, the
# refusal of the shown file, line modifications, NUL replacement and the close question.
source "$(dirname "$0")/common.sh" save "$1"

seq 1 50 | sed 's/^/request /' > "$WORK/app.log"
cp "$WORK/app.log" "$WORK/fixture"
: > "$WORK/app(1).log"

# Lines 3 to 5 and 10 kept, saved over the file; the close then asks nothing.
out=$("$VW" "$WORK/app.log" --script "wait indexed; goto 3; key Space; key Shift+Down; key Shift+Down; goto 10;
      key Ctrl+Space; keep-selection; wait indexed; print-line 4; save; close" 2>"$WORK/err")
expect_eq "$?" 0 "exit code of keep and save"
expect_match "$out" "keep-selection state 4 lines 4" "kept state"
expect_match "$out" "$(printf '4\trequest 10')" "line 4 of the kept lines"
expect_match "$out" "save true" "save"
expect_eq "$(cat "$WORK/app.log")" "$(sed -n '3,5p;10p' "$WORK/fixture")" "the saved file"
expect_match "$out" "close true" "close without changes"
grep -q "msgbox" <<< "$out" && fail "a question after the save: $out"

# Deleted lines: close asks, Cancel stops it, the file stays.
cp "$WORK/fixture" "$WORK/app.log"
out=$("$VW" "$WORK/app.log" --script "wait indexed; goto 1; key Space; key Shift+Down; delete-selection; wait indexed;
      answer msgbox=CANCEL; close; answer msgbox=YES; close" 2>"$WORK/err")
expect_match "$out" "delete-selection state 3 lines 48" "removed state"
expect_match "$out" 'msgbox "Save changes\?"' "the close question"
expect_match "$out" "close false" "Cancel stops the close"
expect_match "$out" "close true" "Yes saves and closes"
expect_eq "$(cat "$WORK/app.log")" "$(sed -n '3,$p' "$WORK/fixture")" "the file without the deleted lines"

# The save dialog proposes a free name in the file's folder; the copy and the selection file.
cp "$WORK/fixture" "$WORK/app.log"
out=$("$VW" "$WORK/app.log" --script "wait indexed; save-copy; goto 7; key Space; save-selection $WORK/sel.log;
      save-copy $WORK/app.log; save-as $WORK/app.log" 2>"$WORK/err")
expect_match "$out" "save dialog \"Save file\" folder \"$WORK/?\" name \"app\(2\).log\"" "dialog proposal"
expect_match "$out" "save-copy $WORK/app\(2\).log" "copy through the dialog"
cmp -s "$WORK/fixture" "$WORK/app(2).log" || fail "the copy differs"
expect_eq "$(cat "$WORK/sel.log")" "request 7" "the selection file"
expect_match "$out" "save-copy \(none\)" "a copy onto the shown file is refused"
expect_match "$out" "save-as false" "save as onto the shown file is refused"
expect_match "$out" "Save as to origin is not allowed!" "the refusal message"
cmp -s "$WORK/fixture" "$WORK/app.log" || fail "the shown file changed"

# Modifications from a file: lines 2 and 3 replaced, one line inserted before line 10.
printf '2 3\n> two\n10 9\n> inserted\n' > "$WORK/mods"
out=$("$VW" "$WORK/app.log" --script "wait indexed; modify $WORK/mods; print-line 9" 2>"$WORK/err")
expect_match "$out" "modify true" "modify"
expect_eq "$(sed -n '1,3p;9p' "$WORK/app.log" | tr '\n' '|')" "request 1|two|request 4|inserted|" "modified file"

# NUL characters become blanks, the size stays.
printf 'a\0b\nc\n' > "$WORK/nul.log"
out=$("$VW" "$WORK/nul.log" --script "wait indexed; replace-nul; print-line 1" 2>"$WORK/err")
expect_eq "$(od -An -c "$WORK/nul.log" | tr -s ' ')" " a b \n c \n" "NUL replaced"
finish
