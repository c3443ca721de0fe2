#!/usr/bin/env bash
# On a virtual X display with a window manager: the program's find dialog over the test window,
# driven by keys as a user types them. "Match case" ticked by its access key, then "Count matches"
# counts and Return finds every match within the configuration's match limit; a limit below the
# matches ends the find reported as cut by it; Escape starts nothing.
source "$(dirname "$0")/common.sh" find-dialog-xvfb "$1"
export QT_QPA_PLATFORM=xcb
for tool in xvfb-run openbox xdotool; do
    command -v "$tool" > /dev/null || { echo "FAIL: $tool is not installed (scripts/packages.txt)"; exit 1; }
done

# "ERROR" on every 37th line, "error" on the other lines of every 50th: 82 lines of the one and
# 58 of the other, 140 ignoring case.
awk 'BEGIN { for (i = 0; i < 3000; i++) printf "2026-12-31 10:%02d:%02d.%03d %s %d\n", int(i / 60) % 60, i % 60, i * 7 % 1000, i % 37 == 0 ? "ERROR request failed:" : i % 50 == 1 ? "error seen:" : "INFO line handled:", i }' > "$WORK/a.log"
printf '<Root Type="6"><MaxFindmarks>50</MaxFindmarks></Root>' > "$WORK/low.cfg"
printf '<Root Type="6"><MaxFindmarks>10000000</MaxFindmarks></Root>' > "$WORK/high.cfg"

# Each run: config, the keys typed into the dialog, what the script waits for after it closed.
cat > "$WORK/session.sh" << 'SESSION'
#!/usr/bin/env bash
work=$1 vw=$2
openbox > "$work/openbox.out" 2>&1 &
run=0
while IFS='|' read -r config keys wait; do
    run=$((run + 1))
    "$vw" "$work/a.log" --config "$work/$config" --size 900x600 --print-status \
        --script "answer msgbox=NO; wait indexed; quick ERROR; find-dialog; $wait matches" \
        > "$work/out$run" 2> "$work/err$run" &
    pid=$!
    dialog=""
    for _ in $(seq 300); do
        dialog=$(xdotool search --onlyvisible --name '^Find$' 2> /dev/null | head -1)
        [ -n "$dialog" ] && break
        kill -0 $pid 2> /dev/null || break
        sleep 0.1
    done
    if [ -n "$dialog" ]; then
        xdotool windowactivate --sync "$dialog" 2> /dev/null
        # shellcheck disable=SC2086
        xdotool key --clearmodifiers $keys
    fi
    # A dialog that does not close by the keys fails the run instead of holding the test.
    for _ in $(seq 300); do kill -0 $pid 2> /dev/null || break; sleep 0.1; done
    kill $pid 2> /dev/null
    wait $pid
    echo "exit $?" >> "$work/out$run"
done < "$work/runs"
SESSION
chmod +x "$WORK/session.sh"
cat > "$WORK/runs" << 'RUNS'
high.cfg|alt+c alt+o|wait count;
high.cfg|Return|wait find;
low.cfg|alt+c Return|wait find;
high.cfg|Escape|
RUNS
xvfb-run -a -s "-screen 0 1280x800x24 -ardelay 60000" "$WORK/session.sh" "$WORK" "$VW" || fail "xvfb-run failed"
for run in 1 2 3 4; do
    expect_eq "$(tail -1 "$WORK/out$run")" "exit 0" "exit code of run $run $(tail -3 "$WORK/err$run" 2> /dev/null)"
done

# Count matches with the letter case ticked: the 82 lines of "ERROR".
out=$(cat "$WORK/out1")
expect_eq "$(grep '^find-dialog expression' <<< "$out")" 'find-dialog expression "ERROR" type 0 case' "count's expression"
grep -q '^find-dialog count at [0-9]*\.[0-9]*$' <<< "$out" || fail "count's close: $out"
expect_eq "$(grep '^count ' <<< "$out")" "count I:77|P:100:82 matches" "count's status bar"

# OK (Return) with the dialog's own options: letter case ignored, every match kept.
out=$(cat "$WORK/out2")
expect_eq "$(grep '^find-dialog expression' <<< "$out")" 'find-dialog expression "ERROR" type 0' "find's expression"
expect_eq "$(grep '^find ' <<< "$out" | grep -v '^find info')" "find I:32|P:100: 140 matches" "find's status bar"
expect_eq "$(grep '^matches ' <<< "$out")" "matches 140" "find's matches"
expect_match "$(grep '^find info' <<< "$out" | tail -1)" "^find info Search finished: 140 matches" "find's report"

# A limit of 50 stored matches: the status bar marks the find as not complete, its report says why.
out=$(cat "$WORK/out3")
expect_eq "$(grep '^find ' <<< "$out" | grep -v '^find info')" "find C:E|I:32|P:100: 50 matches" "cut find's status bar"
expect_eq "$(grep '^matches ' <<< "$out")" "matches 50" "cut find's matches"
expect_match "$(grep '^find info' <<< "$out" | tail -1)" "^find info Search finished \(max. matches exceeded\): 50 matches" \
    "cut find's report"

# Escape: closed, nothing found.
out=$(cat "$WORK/out4")
grep -q '^find-dialog cancel at ' <<< "$out" || fail "Escape's close: $out"
grep -q '^find-dialog expression' <<< "$out" && fail "Escape started a find: $out"
expect_eq "$(grep '^matches ' <<< "$out")" "matches 0" "matches after Escape"
finish
