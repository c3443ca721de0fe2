#!/usr/bin/env bash
# What the view sends its host: frame notifications and messages on standard error, status texts,
# registered messages posted to the view, and message boxes answered by the script.
source "$(dirname "$0")/common.sh" messages "$1"

awk 'BEGIN { for (i = 0; i < 3000; i++) printf "2026-12-31 10:%02d:%02d.%03d INFO request %d\n", int(i / 60) % 60, i % 60, i % 1000, i }' \
    > "$WORK/t.log"

# The time-stamp question comes once the positions are known: unanswered it gets No, with an
# answer given at the start Yes, and the pattern is then in the saved configuration.
for answer in "" YES NO; do
    rm -rf "$XDG_CACHE_HOME"
    script="wait indexed; wait ms 100"
    [ -n "$answer" ] && script="answer msgbox=$answer; $script"
    out=$("$VW" "$WORK/t.log" --save-config "$WORK/$answer.cfg" --script "$script" 2>"$WORK/err")
    expect_eq "$?" 0 "exit code (answer [$answer])"
    expect_eq "$(grep -c '^msgbox "Time stamps detected" "The following time stamp pattern was detected:\\n"YYYY-MM-DD hh:mm:ss.lll"' <<< "$out")" 1 \
        "question printed (answer [$answer])"
    got=$(grep '^msgbox' <<< "$out" | sed 's/.* -> //')
    expect_eq "$got" "${answer:-NO}" "answer"
    stored=$(grep -c '<DateTimePattern>YYYY-MM-DD hh:mm:ss.lll</DateTimePattern>' "$WORK/$answer.cfg")
    expect_eq "$stored" "$([ "$answer" == YES ] && echo 1 || echo 0)" "pattern stored (answer [$answer])"
    grep -q '^notification -2190 ' "$WORK/err" || fail "line information finished is notified (answer [$answer])"
done

# A message posted by name reaches the view: its progress becomes the temporary status text.
out=$("$VW" "$WORK/t.log" --print-status --script "answer msgbox=NO; wait indexed; post CLargeFileView::Progress 2 42; wait ms 100" 2>"$WORK/err")
expect_eq "$(last_text temporary "$out")" "P:42:Index: 42%" "temporary text of a posted progress"
# The temporary text leaves the status line five seconds after its last change.
out=$("$VW" "$WORK/t.log" --print-status --script "answer msgbox=NO; wait indexed; post CLargeFileView::Progress 2 42; wait ms 5600" 2>/dev/null)
expect_eq "$(grep '^temporary: ' <<< "$out" | tail -2 | tr '\n' '|')" "temporary: P:42:Index: 42%|temporary: |" \
    "temporary text emptied after five seconds"
# The main-frame messages that the status line does not take are written with their names.
grep -q '^message CMainFrame::UpdateLineDetails wParam 0x0 lParam 0x' "$WORK/err" || fail "line details message"

# The debug log goes to standard error at the level asked for.
"$VW" "$WORK/t.log" --debug-level 3 --script "answer msgbox=NO; wait indexed" 2>"$WORK/err" >/dev/null
grep -q 'Line positions valid = TRUE' "$WORK/err" || fail "debug log at level 3"
"$VW" "$WORK/t.log" --script "answer msgbox=NO; wait indexed" 2>"$WORK/err" >/dev/null
grep -q 'Line positions valid' "$WORK/err" && fail "no debug log without a level"
finish
