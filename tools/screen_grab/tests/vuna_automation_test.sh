#!/usr/bin/env bash
# vuna FILE /Automation inside its own session bus: while it runs it owns "Vuna.Application" and
# "Vuna.ScriptHost" (busctl names its process) and answers on /vuna; at exit the names are free.
# Without a session bus the same start shows its window and ends as before.
#   vuna_automation_test.sh VUNA SCREEN_GRAB OUTPUT.png
set -uo pipefail
vuna=$1 grab=$2 shot=$3
. "$(dirname "$0")/window_test_lib.sh"
make_work
for tool in xvfb-run openbox xdotool dbus-run-session busctl; do
    command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed (scripts/packages.txt)"; exit 77; }
done

use_home "$work/home" "$work/run"
printf '<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns></Root>' > "$XDG_CONFIG_HOME/vuna/vuna.cfg"
seq 1 100 | sed 's/^/line /' > "$work/a.log"
rm -f "$shot"

cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
. "$window_test_lib"
start_openbox "$work/openbox.out"
"$vuna" "$work/a.log" /Automation > "$work/vuna.out" 2>&1 &
pid=\$!
owner() { busctl --user status "\$1" 2>/dev/null | sed -n 's/^PID=//p'; }
for _ in \$(seq 600); do
    [ "\$(owner Vuna.Application)" = "\$pid" ] && [ "\$(owner Vuna.ScriptHost)" = "\$pid" ] && break
    kill -0 \$pid 2>/dev/null || break
    sleep 0.1
done
echo "application \$(owner Vuna.Application) of \$pid" > "$work/result"
echo "scripthost \$(owner Vuna.ScriptHost) of \$pid" >> "$work/result"
busctl --user call Vuna.Application /vuna vuna.Automation1.Server CreateObject s Nope.Nothing >> "$work/result" 2>&1
"$grab" "$shot" --title "Vuna - " --timeout 60 --settle 500 --close > /dev/null
exit_status \$pid 1200 >> "$work/result"
busctl --user status Vuna.Application > /dev/null 2>&1 && echo "still owned" >> "$work/result"
exit 0
SESSION
chmod +x "$work/session.sh"
dbus-run-session -- xvfb-run "${display_args[@]}" "$work/session.sh" 2> "$work/session.err" ||
    { cat "$work/session.err" >&2; fail "dbus-run-session or xvfb-run failed"; }
result=$(cat "$work/result" 2>/dev/null)
pid=$(sed -n 's/^application .* of //p' <<< "$result")
grep -qx "application $pid of $pid" <<< "$result" || { cat "$work/vuna.out" >&2; fail "Vuna.Application not owned by vuna: $result"; }
grep -qx "scripthost $pid of $pid" <<< "$result" || fail "Vuna.ScriptHost not owned by vuna: $result"
grep -q "Invalid class string" <<< "$result" || fail "/vuna did not answer CreateObject: $result"
grep -qx "exit 0" <<< "$result" || { cat "$work/vuna.out" >&2; fail "exit code: $result"; }
grep -q "still owned" <<< "$result" && fail "the name outlived the program: $result"
[ -s "$shot" ] || fail "no picture of the window"

# No session bus at all: the program starts and ends as before.
cat > "$work/nobus.sh" <<SESSION
#!/usr/bin/env bash
. "$window_test_lib"
unset DBUS_SESSION_BUS_ADDRESS
start_openbox "$work/openbox2.out"
"$vuna" "$work/a.log" /Automation > "$work/vuna2.out" 2>&1 &
pid=\$!
"$grab" "$work/nobus.png" --title "Vuna - " --timeout 60 --settle 200 --close > /dev/null
echo "grab \$?" > "$work/nobus"
exit_status \$pid 1200 >> "$work/nobus"
SESSION
chmod +x "$work/nobus.sh"
(unset DBUS_SESSION_BUS_ADDRESS; run_display "$work/nobus.sh") || fail "xvfb-run failed"
nobus=$(cat "$work/nobus" 2>/dev/null)
grep -qx "grab 0" <<< "$nobus" || { cat "$work/vuna2.out" >&2; fail "no window without a session bus: $nobus"; }
grep -qx "exit 0" <<< "$nobus" || { cat "$work/vuna2.out" >&2; fail "exit code without a session bus: $nobus"; }
echo "names owned while running, released at exit; runs without a bus; picture $shot"
