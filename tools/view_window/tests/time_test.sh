#!/usr/bin/env bash
# Time in the window: the time offset of a file's time settings (changed stamps shown), delta
# times, going to a time, two views moving together by time, the time zone of "utc_to_local",
# the time-pattern preview and the script's refusal of a malformed time.
source "$(dirname "$0")/common.sh" time "$1"

# A server log in local time every 2 s from 10:00:00, a client log in UTC every 3 s from 09:00:01.
awk 'BEGIN { for (i = 0; i < 3000; i++) { s = 36000 + 2 * i; printf "2026-12-31 %02d:%02d:%02d.%03d INFO server request %d\n", int(s / 3600), int(s / 60) % 60, s % 60, (i * 37) % 1000, i } }' > "$WORK/server.log"
awk 'BEGIN { for (i = 0; i < 3000; i++) { s = 32401 + 3 * i; printf "2026-12-31 %02d:%02d:%02d.000 DEBUG client poll %d\n", int(s / 3600), int(s / 60) % 60, s % 60, i } }' > "$WORK/client.log"
config() {  # TYPE OFFSET SHOWCHANGED
    printf '<Root Type="6"><DateTimePattern>YYYY-MM-DD hh:mm:ss.lll</DateTimePattern><RecentSettings Type="28"><RecentFileSetting Type="15"><FilePath>%s</FilePath><CurrentPath>%s</CurrentPath><TimeSettings Type="51"><TimeOffset>%s</TimeOffset><TimeOffsetType>%s</TimeOffsetType><ShowChangedTimestamps>%s</ShowChangedTimestamps></TimeSettings></RecentFileSetting></RecentSettings></Root>' \
        "$WORK/client.log" "$WORK/client.log" "$2" "$1" "$3" > "$WORK/time.cfg"
}

config custom 3600000000 1
out=$("$VW" "$WORK/client.log" "$WORK/server.log" --config "$WORK/time.cfg" --script \
      "wait indexed; tab 2; wait indexed; tab 1; time-offset; print-line 1; delta-time 1; delta-time 3; lock-sync on; goto 101; tab 2; print-line 152; print-line 151; goto-time 2026-12-31T10:30:00.5; print-line 902; goto-time 2026-12-31T12:00:00; print-line 902; goto-time 2026-12-31T10:20:00.200 request 600; print-line 601; time-pattern YYYY-MM-DD hh:mm:ss.lll; time-pattern off" \
      2>"$WORK/err")
expect_eq "$?" 0 "exit code"
expect_eq "$(grep '^time-offset ' <<< "$out")" "time-offset +01:00 (*)" "offset text of the client"
expect_eq "$(grep -P '\t' <<< "$out" | head -1 | cut -f3)" "2026-12-31 10:00:01.000 DEBUG client poll 0" "a changed stamp"
expect_eq "$(grep '^delta-time ' <<< "$out" | tr '\n' '|')" "delta-time 1 9223372036854775807|delta-time 3 3000000|" "delta times"
mapfile -t rows < <(grep -P '\t' <<< "$out")
# The client's line 101 shows 10:05:01: the server follows to its first line at or after it.
expect_eq "$(cut -f1 <<< "${rows[1]}")" ">>  " "the server's line of the same time is current"
expect_eq "$(cut -f1 <<< "${rows[2]}")" "    " "not the line before it"
expect_eq "$(grep -c '^goto-time true$' <<< "$out")" 2 "times inside the log are found"
expect_eq "$(grep -c '^goto-time false$' <<< "$out")" 1 "a time after the last line is not"
expect_eq "$(cut -f1 <<< "${rows[3]}")" ">>  " "line of 10:30:00.5"
expect_eq "$(cut -f1 <<< "${rows[4]}")" ">>  " "a time not found leaves the current line"
expect_eq "$(cut -f1 <<< "${rows[5]}")" ">>  " "a time with a text"

# utc_to_local follows the time zone; a zone without daylight time keeps the result off the date.
config utc_to_local 0 0
out=$("$VW" "$WORK/client.log" --config "$WORK/time.cfg" --script \
      "wait indexed; timezone XUT-2; time-offset; timezone UTC0; time-offset; timezone XUT+5:30; time-offset" 2>"$WORK/err")
expect_eq "$?" 0 "exit code with time zones"
expect_eq "$(grep '^time-offset' <<< "$out" | tr '\n' '|')" "time-offset +02:00|time-offset |time-offset -05:30|" "offsets by zone"

err=$("$VW" "$WORK/client.log" --script "goto-time 25:00:00" 2>&1 >/dev/null)
expect_eq "$?" 2 "exit code of a malformed time"
expect_match "$err" "goto-time takes TIME \[TEXT\]" "message of a malformed time"
finish
