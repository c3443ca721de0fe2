#!/usr/bin/env bash
# "Vuna.Application" from outside: a python3-dbus client on a session bus of its own opens a file
# by its path alone, finds in the View it gets back, reads the errors, arranges three views (the
# picture is taken then), sets ReturnValue and quits: the program exits with that value. After
# "/RegServer" the same client starts the program by the bus name alone.
#   vuna_application_client_test.sh VUNA SCREEN_GRAB OUTPUT.png
set -uo pipefail
vuna=$1 grab=$2 shot=$3
here=$(cd "$(dirname "$0")" && pwd)
client=$here/vuna_application_client.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in xvfb-run openbox dbus-run-session busctl; do
    command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed (scripts/packages.txt)"; exit 77; }
done
# The system's python, which the package's python3-dbus belongs to.
py=/usr/bin/python3
[ -x "$py" ] || py=python3
"$py" -c "import dbus" 2> /dev/null || { echo "SKIP: python3-dbus is not installed (scripts/packages.txt)"; exit 77; }

export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_CACHE_HOME=$work/home/cache
export XDG_DATA_HOME=$work/home/data XDG_RUNTIME_DIR=$work/run
export QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_CONFIG_HOME/vuna" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
printf '<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns></Root>' > "$XDG_CONFIG_HOME/vuna/vuna.cfg"
for name in a b c; do seq 1 100 | sed "s/^/line /" > "$work/$name.log"; done
rm -f "$shot"

# The service files go where the session bus looks for them when it starts.
QT_QPA_PLATFORM=offscreen "$vuna" /RegServer > "$work/regserver.out" 2>&1 || { cat "$work/regserver.out" >&2; fail "/RegServer failed"; }
[ -f "$XDG_DATA_HOME/dbus-1/services/Vuna.Application.service" ] || fail "/RegServer wrote no service file"

cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
openbox > "$work/openbox.out" 2>&1 &
owner() { busctl --user status "\$1" 2>/dev/null | sed -n 's/^PID=//p'; }
"$vuna" /Automation > "$work/vuna.out" 2>&1 &
pid=\$!
for _ in \$(seq 600); do
    [ "\$(owner Vuna.Application)" = "\$pid" ] && break
    kill -0 \$pid 2>/dev/null || break
    sleep 0.1
done
"$py" "$client" open "$work" > "$work/open.out" 2>&1
"$grab" "$shot" --title "Vuna - " --timeout 60 --settle 500 > /dev/null
"$py" "$client" quit 7 > "$work/quit.out" 2>&1
for _ in \$(seq 1200); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
kill -KILL \$pid 2>/dev/null
wait \$pid
echo "exit \$?" > "$work/result"

# Nobody owns the name: the bus starts the program from the service file.
busctl --user status Vuna.Application > /dev/null 2>&1 && echo "still owned" >> "$work/result"
"$py" "$client" quit 9 > "$work/activated.out" 2>&1
for _ in \$(seq 1200); do [ -n "\$(owner Vuna.Application)" ] || break; sleep 0.1; done
[ -n "\$(owner Vuna.Application)" ] && echo "activated program still running" >> "$work/result"
exit 0
SESSION
chmod +x "$work/session.sh"
xvfb-run -a -s "-screen 0 1280x800x24 -ardelay 60000" dbus-run-session -- "$work/session.sh" 2> "$work/session.err" ||
    { cat "$work/session.err" >&2; fail "dbus-run-session or xvfb-run failed"; }
result=$(cat "$work/result" 2>/dev/null)
grep -qx ok "$work/open.out" || { cat "$work/open.out" "$work/vuna.out" >&2; fail "the open client"; }
grep -qx ok "$work/quit.out" || { cat "$work/quit.out" >&2; fail "the quit client"; }
grep -qx "exit 7" <<< "$result" || { cat "$work/vuna.out" >&2; fail "exit code: $result"; }
grep -q "still owned" <<< "$result" && fail "the name outlived the program"
grep -qx ok "$work/activated.out" || { cat "$work/activated.out" "$work/session.err" >&2; fail "activation by name"; }
grep -q "still running" <<< "$result" && fail "the activated program did not quit"
[ -s "$shot" ] || fail "no picture of the window"
echo "opened, found, errors read, arranged, exit 7; activated by name after /RegServer; picture $shot"
