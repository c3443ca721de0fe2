#!/usr/bin/env bash
# Ten vuna started at once, one file each, as a file manager starts them for ten selected files:
# one main window takes all ten files, the nine other starts end with 0, and at exit the one
# configuration lists every file. The picture of the window stays for people to look at.
#   vuna_instances_test.sh VUNA SCREEN_GRAB OUTPUT.png
set -uo pipefail
vuna=$1 grab=$2 shot=$3
. "$(dirname "$0")/window_test_lib.sh"
make_work
need_tools xvfb-run openbox xdotool

use_home "$work/home" "$work/run"
printf '<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns></Root>' > "$XDG_CONFIG_HOME/vuna/vuna.cfg"
for i in $(seq 0 9); do seq 1 100 | sed "s/^/file $i line /" > "$work/f$i.log"; done
rm -f "$shot"

cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
. "$window_test_lib"
start_openbox "$work/openbox.out"
pids=()
for i in \$(seq 0 9); do
    "$vuna" "$work/f\$i.log" > "$work/vuna\$i.out" 2>&1 &
    pids+=(\$!)
done
# The starts that handed their file over end; the one that took them keeps running.
for _ in \$(seq 600); do
    running=0
    for pid in "\${pids[@]}"; do kill -0 \$pid 2>/dev/null && running=\$((running + 1)); done
    [ \$running -le 1 ] && break
    sleep 0.1
done
echo "running \$running" > "$work/result"
echo "windows \$(xdotool search --onlyvisible --name '^Vuna - ' 2>/dev/null | wc -l)" >> "$work/result"
if [ \$running -gt 1 ]; then
    # Second primaries: nothing more to see.
    for pid in "\${pids[@]}"; do kill -KILL \$pid 2>/dev/null; done
else
    "$grab" "$shot" --title "Vuna - " --timeout 60 --settle 1000 --close > /dev/null
fi
for pid in "\${pids[@]}"; do
    exit_status \$pid 1200 >> "$work/result"
done
exit 0
SESSION
run_session "$work/session.sh"

result=$(cat "$work/result" 2>/dev/null)
grep -qx "running 1" <<< "$result" || fail "not one instance kept running: $result"
grep -qx "windows 1" <<< "$result" || fail "not one main window: $result"
[ "$(grep -cx 'exit 0' <<< "$result")" -eq 10 ] || { cat "$work"/vuna*.out >&2; fail "exit codes: $result"; }
for i in $(seq 0 9); do
    grep -q "<FilePath>$work/f$i.log</FilePath>" "$XDG_CONFIG_HOME/vuna/vuna.cfg" || fail "f$i.log is not in the configuration"
done
[ -s "$shot" ] || fail "no picture of the window"
echo "ten instances: one window with every file; picture $shot"
