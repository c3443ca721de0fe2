#!/usr/bin/env bash
# Snippets and drops in the window: the snippet view's file holds the source's own bytes of the
# collected lines (against sed and grep extracts), drags drop on the selector's targets and on
# other views, and the global snippets get the formatted text.
source "$(dirname "$0")/common.sh" snippets "$1"

# 200 lines, every 13th an error; the last one has no line break.
awk 'BEGIN { for (i = 0; i < 200; i++) printf "%s2026-12-31 10:%02d:%02d %s line %d", i ? "\n" : "", int(i / 60) % 60, i % 60, i % 13 == 0 ? "ERROR failed" : "INFO handled", i }' > "$WORK/a.log"
cp "$WORK/a.log" "$WORK/b.log"
run() { "$VW" "$@" 2>"$WORK/err"; }

# Lines added one by one and as a selection, repeated lines, the last line.
out=$(run "$WORK/a.log" --script "answer msgbox=NO; wait indexed;
      snippets line 10; snippets line 11; snippets line 12; snippets copy $WORK/s1;
      snippets line 11; snippets copy $WORK/s2;
      snippets line 13; snippets copy $WORK/s3;
      select 50; snippets add selection; snippets copy $WORK/s4; snippets add selection; snippets copy $WORK/s5;
      snippets line 200; snippets copy $WORK/s6")
expect_eq "$?" 0 "exit code of the added lines"
cmp -s "$WORK/s1" <(sed -n '10,12p' "$WORK/a.log") || fail "lines 10 to 12"
cmp -s "$WORK/s2" "$WORK/s1" || fail "line 11 again changes the file"
cmp -s "$WORK/s3" <(sed -n '10,13p' "$WORK/a.log") || fail "line 13 merged"
cmp -s "$WORK/s4" <(sed -n '10,13p;50p' "$WORK/a.log") || fail "the selection added"
cmp -s "$WORK/s5" "$WORK/s4" || fail "the same selection twice changes the file"
cmp -s "$WORK/s6" <(sed -n '10,13p;50p;200p' "$WORK/a.log") || fail "the last line without a line break"
expect_eq "$(grep -c '^snippets /' <<< "$out")" 8 "one report per add"
expect_match "$(grep '^snippets ' <<< "$out" | head -1)" " $(sed -n '10p' "$WORK/a.log" | wc -c)$" "bytes reported"

# Find matches with and without Shift, bookmarks; clearing with and without a snippet view.
out=$(run "$WORK/a.log" --script "answer msgbox=NO; wait indexed; snippets clear;
      snippets line 2; find ERROR case; wait find; snippets add matches; snippets copy $WORK/m1;
      snippets add matches shift; snippets copy $WORK/m2;
      goto 31; cmd 32811; goto 41; cmd 32811; snippets add bookmarks; snippets copy $WORK/m3;
      snippets add bookmarks shift; snippets copy $WORK/m4; snippets clear; snippets copy $WORK/m5")
expect_eq "$?" 0 "exit code of matches and bookmarks"
expect_eq "$(grep '^snippets ' <<< "$out" | head -1)" "snippets none" "a clear without a snippet view"
cmp -s "$WORK/m1" <(grep -n '' "$WORK/a.log" | grep -E '^2:|ERROR' | cut -d: -f2-) || fail "line 2 and the matches"
cmp -s "$WORK/m2" <(grep ERROR "$WORK/a.log") || fail "shift: the matches alone"
cmp -s "$WORK/m3" <(grep -n '' "$WORK/a.log" | grep -E '^(31|41):|ERROR' | cut -d: -f2-) || fail "bookmarks added"
cmp -s "$WORK/m4" <(sed -n '31p;41p' "$WORK/a.log") || fail "shift: the bookmarks alone"
expect_eq "$(wc -c < "$WORK/m5")" 0 "a clear empties the snippet file"

# Drags: a selected line onto the selector's snippet target, a quick-highlight occurrence onto
# the other file's view, which is then filtered by it; with Shift onto the second-view target.
out=$(run "$WORK/a.log" "$WORK/b.log" --print-status --script "answer msgbox=NO; answer msgbox=NO; wait indexed;
      select 21; drag 21 -1 target 2; snippets copy $WORK/d1;
      quick ERROR; drag 14 21 2; tab 2; wait filter; tab 1;
      drag 27 21 target 0 shift; wait ms 500")
code=$?
expect_eq "$code" 0 "exit code of the drags"
grep -q "^drag targets 2 hovered 0 dropped$" <<< "$out" || fail "the selected line's drag: $(grep '^drag' <<< "$out")"
cmp -s "$WORK/d1" <(sed -n '21p' "$WORK/a.log") || fail "the dropped selection"
expect_match "$(grep '^filter ' <<< "$out")" "Finished lines $(grep -c ERROR "$WORK/b.log")$" "the view dropped on is filtered"
grep -q "^drag targets 0 hovered 0 dropped$" <<< "$out" || fail "the quick find's targets: $(grep '^drag' <<< "$out")"
grep -q "tab 4 opened: $WORK/a.log" <<< "$out" || fail "the second view opened: $out"

# The global snippets: the byte-order mark once, the default format, the current line.
out=$(run "$WORK/a.log" --script "answer msgbox=NO; wait indexed; goto 6; global-snippet; snippets copy-global $WORK/g1;
      select 8; global-snippet; snippets copy-global $WORK/g2")
expect_eq "$?" 0 "exit code of the global snippets"
expect_eq "$(head -c 3 "$WORK/g1" | od -An -tx1 | tr -d ' ')" "efbbbf" "the byte-order mark"
expect_eq "$(grep -c $'\xef\xbb\xbf' "$WORK/g2")" 1 "one mark"
expect_eq "$(sed -n '1p' "$WORK/g1" | tail -c +4 | tr -d '\r')" "$(printf '/%.0s' $(seq 79))" "the slashes"
expect_eq "$(sed -n '2,3p' "$WORK/g1" | tr -d '\r')" "Source file: $WORK/a.log
Lines 5 - 5" "the source and the current line"
expect_match "$(sed -n '4p' "$WORK/g1")" "^Date: [0-9]{2}\.[0-9]{2}\.[0-9]{4}"$'\r'"$" "the date"
expect_match "$(sed -n '5p' "$WORK/g1")" "^Time: [0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}"$'\r'"$" "the time"
grep -qF "$(sed -n '6p' "$WORK/a.log")" "$WORK/g1" || fail "the current line's text"
expect_match "$(grep -a 'Lines ' "$WORK/g2" | tail -1 | tr -d '\r')" "^Lines 7 - 7$" "the selected line"
[ "$(wc -c < "$WORK/g2")" -gt "$(wc -c < "$WORK/g1")" ] || fail "the second add appends"
cmp -s <(head -c "$(wc -c < "$WORK/g1")" "$WORK/g2") "$WORK/g1" || fail "the first snippet kept"
grep -q "^global-snippet /.* $(wc -c < "$WORK/g2")$" <<< "$out" || fail "global-snippet report: $out"

# Drags that cannot drop say why: from a plain line, onto a target the selector lacks.
run "$WORK/a.log" --script "answer msgbox=NO; wait indexed; drag 5 3 target 2" > /dev/null
expect_eq "$?" 1 "a drag from a plain line"
grep -q "no drag started there" "$WORK/err" || fail "why the drag did not start: $(grep drag "$WORK/err")"
run "$WORK/a.log" --script "answer msgbox=NO; wait indexed; quick ERROR; drag 40 21 target 2" > /dev/null
expect_eq "$?" 1 "a drag onto a missing target"
grep -q "drag 40 21 target 2: the selector offers no target 2 (it offers 0)" "$WORK/err" ||
    fail "a target the selector lacks: $(grep drag "$WORK/err")"
for bad in "snippets add" "snippets add lines" "snippets line 0" "drag 5" "drag 5 3 target" "drag 0 3 2"; do
    "$VW" "$WORK/a.log" --script "$bad" > /dev/null 2>&1 && fail "\"$bad\" accepted"
done
finish
