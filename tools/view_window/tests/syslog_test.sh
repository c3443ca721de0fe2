#!/usr/bin/env bash
# The system-log view over test records (the journal is not needed) and the performance-log view
# with the counters it hands to the values pane.
source "$(dirname "$0")/common.sh" syslog "$1"
export TZ=UTC-2

# Records: type, id, time, source, message ("\n" a line feed in the message).
{
    printf '1\t7\t1709288430\tkernel\tOut of memory: killed process 4711\n'
    printf '2\t70000\t1709288431\tcron\tjob took 95%% of its slot\n'
    printf '4\t12\t1709288432\tsshd\t\n'
    printf '16\t5\t1709288433\taudit\tfirst\\nsecond\n'
    printf '0\t6\t1709288434\tmisc\tGr\xc3\xbc\xc3\x9fe \xe2\x82\xac\n'
} > "$WORK/records.tsv"
out=$("$VW" --type 3 --path "fake:$WORK/records.tsv" \
      --script "answer msgbox=NO; wait indexed; print-line 1; print-line 2; print-line 5; print-type 1; print-type 2; print-type 3; print-type 4; print-type 5; goto 1; details; goto 3; details; goto 4; details; goto 5; details" 2>/dev/null)
expect_eq "$?" 0 "exit code"
lines=$(grep -P '\t' <<< "$out" | cut -f3)
expect_eq "$(sed -n 1p <<< "$lines")" '2024-03-01 12:20:30 Error         (7) "kernel"' "line of an error"
expect_eq "$(sed -n 2p <<< "$lines")" '2024-03-01 12:20:31 Warning       (4464) "cron"' "low 16 bits of the id"
expect_eq "$(sed -n 3p <<< "$lines")" '2024-03-01 12:20:34  (6) "misc"' "two blanks without a type text"
expect_eq "$(grep '^type ' <<< "$out" | tr '\n' '|')" \
    "type 1 [ERR] 0xC8C8FF|type 2 [WRN] 0xFFDCC8|type 3 [INF] 0xFFFFFF|type 4 [AUF] 0xFFFFFF|type 5 [    ] 0xFFFFFF|" \
    "type cells"
expect_eq "$(grep '^details' <<< "$out" | tr '\n' '|')" \
    'details Out of memory: killed process 4711\n|details |details first\nsecond\n|details Grüße €\n|' "details"

# A selection that cannot be read: an empty view, no files, and the program goes on.
err=$("$VW" --type 3 --path "fake:$WORK/none.tsv" --script "details; quit" 2>&1 >/dev/null)
expect_eq "$?" 0 "exit code of an unreadable log"
expect_match "$err" "nothing could be read" "message of an unreadable log"
for args in "--type 3" "--type 3 $WORK/records.tsv --path fake:x" "--path x $WORK/records.tsv" "--type 5 $WORK/x"; do
    $VW $args --script quit >/dev/null 2>&1
    expect_eq "$?" 2 "exit code of $args"
done

# A performance log: the enabled values of the entry become counters with their unit codes.
: > "$WORK/perf.log"
cat > "$WORK/perf.cfg" <<CFG
<Root Type="6"><RecentSettings Type="28"><RecentFileSetting Type="15">
<FilePath>$WORK/perf.log</FilePath><CurrentPath>$WORK/perf.log</CurrentPath><Type>Perflog</Type>
<ProcessSetting Type="48"><Name>view_window</Name><Interval>100</Interval>
<ProcessValue Type="47"><CounterPath>\\Process(view_window)\\Working Set</CounterPath><Enabled>1</Enabled><Unit>Bytes</Unit><DisplayName>memory</DisplayName><OutputPane>1</OutputPane><LineColor>255</LineColor></ProcessValue>
<ProcessValue Type="47"><CounterPath>\\Process(view_window)\\Handle Count</CounterPath><Enabled>0</Enabled><DisplayName>handles</DisplayName></ProcessValue>
<ProcessValue Type="47"><CounterPath>\\Process(view_window)\\Thread Count</CounterPath><Enabled>1</Enabled><Unit>CountPerSecond</Unit><DisplayName>threads</DisplayName></ProcessValue>
</ProcessSetting></RecentFileSetting></RecentSettings></Root>
CFG
out=$("$VW" "$WORK/perf.log" --type 6 --config "$WORK/perf.cfg" \
      --script "answer process=500; wait ms 1500; process-settings; update-counters; quit" 2>/dev/null)
expect_eq "$?" 0 "exit code of a performance log"
expect_eq "$(grep '^counter ' <<< "$out" | tr '\n' '|')" \
    "counter memory unit 5 pane 1 colour 0x0000FF|counter threads unit 7 pane 0 colour 0xFFFFFF|" "counters"
expect_eq "$(grep '^interval ' <<< "$out")" "interval 500" "interval from the process settings"
expect_eq "$(grep -c '^counters removed' <<< "$out")" 1 "the same paths keep the counters until the close"
expect_eq "$(grep '^counters removed' <<< "$out")" "counters removed 2" "the close removes both"
grep -q 'Thread Count' "$WORK/perf.log" || fail "no samples in the performance log: $(head -3 "$WORK/perf.log")"
finish
