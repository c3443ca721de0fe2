#!/usr/bin/env bash
# The configuration: the recent-file entry written at exit and read back at the next start (also
# after the file was truncated), and configuration files that cannot be loaded.
source "$(dirname "$0")/common.sh" config "$1"

seq 1 20000 | sed 's/^/record /' > "$WORK/a.log"
"$VW" "$WORK/a.log" --save-config "$WORK/first.cfg" --script "wait indexed; goto 1234" 2>/dev/null
expect_eq "$?" 0 "exit code of the first run"
before=$(head -n 1233 "$WORK/a.log" | wc -c)
grep -q "<CurrentLine>$before:1233</CurrentLine>" "$WORK/first.cfg" || fail "stored current line: $(grep CurrentLine "$WORK/first.cfg")"
grep -q "<FilePath>$WORK/a.log</FilePath>" "$WORK/first.cfg" || fail "stored path"

# The stored entry is found again: the current line comes back, and one entry stays.
out=$("$VW" "$WORK/a.log" --config "$WORK/first.cfg" --save-config "$WORK/second.cfg" --print-status \
      --script "wait indexed; print-line 1234" 2>/dev/null)
expect_eq "$(grep -P '\t' <<< "$out" | cut -f1)" ">>  " "current line restored"
expect_eq "$(last_text position "$out")" "Line 1.234, Offset $(grouped "$before")" "position restored"
expect_eq "$(grep -c '<RecentFileSetting' "$WORK/second.cfg")" 1 "entries after the second run"

# A log truncated since: the current line is the last one.
head -n 100 "$WORK/a.log" > "$WORK/short" && cat "$WORK/short" > "$WORK/a.log"
out=$("$VW" "$WORK/a.log" --config "$WORK/first.cfg" --print-status --script "wait indexed; print-line 100" 2>/dev/null)
expect_eq "$(grep -P '\t' <<< "$out" | cut -f1)" ">>  " "last line current after truncation"
expect_eq "$(last_text position "$out")" "Line 100, Offset $(head -n 99 "$WORK/a.log" | wc -c)" "position after truncation"

# Files that are no configuration: a clear message, no window, and the file left as it was.
printf 'not a configuration' > "$WORK/broken.cfg"
printf '<Root Type="15"><FilePath>x</FilePath></Root>' > "$WORK/other.cfg"
for cfg in "$WORK/missing.cfg" "$WORK/broken.cfg" "$WORK/other.cfg"; do
    copy=$(cat "$cfg" 2>/dev/null)
    err=$("$VW" "$WORK/a.log" --config "$cfg" --script "quit" 2>&1 >/dev/null)
    expect_eq "$?" 2 "exit code with $cfg"
    expect_match "$err" "configuration $cfg" "message for $cfg"
    expect_eq "$(cat "$cfg" 2>/dev/null)" "$copy" "$cfg untouched"
done

# A configuration that cannot be written fails the exit.
err=$("$VW" "$WORK/a.log" --save-config "$WORK/a.log/x.cfg" --script "quit" 2>&1 >/dev/null)
expect_eq "$?" 1 "exit code of a failed save"
expect_match "$err" "cannot write the configuration to $WORK/a.log/x.cfg" "message of a failed save"
finish
