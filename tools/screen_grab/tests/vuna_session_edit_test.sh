#!/usr/bin/env bash
# vuna on a virtual X display with a window manager, driven by xdotool as a new user types: File >
# Sessions > Edit... asks for a session file, the typed path shows "Edit session: <name>", and
# Escape closes it with the file as it was. A picture of the dialog stays for people to look at;
# after Exit the configuration holds the dialog's place and column widths.
#   vuna_session_edit_test.sh VUNA SCREEN_GRAB OUTPUT_PREFIX
set -uo pipefail
vuna=$1 grab=$2 prefix=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in xvfb-run openbox xdotool; do
    command -v "$tool" > /dev/null || fail "$tool is not installed (scripts/packages.txt)"
done
mkdir -p "$work/logs"
for f in a.log b.log; do
    awk -v f="$f" 'BEGIN { for (i = 0; i < 50; i++) printf "%s line %d\n", f, i }' > "$work/logs/$f"
done
session=$work/servers.vnsf
cat > "$session" <<XML
<Root Type="60"><UpdateCyclic>1</UpdateCyclic><Entry Type="53"><FilePattern>$work/logs/*.log</FilePattern></Entry></Root>
XML
before=$(md5sum < "$session")
home=$work/home
mkdir -p "$home/config/vuna" "$home/run"
chmod 700 "$home/run"
rm -f "${prefix}_dialog.png"
cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache XDG_RUNTIME_DIR=$home/run
export QT_QPA_PLATFORM=xcb
openbox > "$home/openbox.out" 2>&1 &
"$vuna" > "$home/vuna.out" 2>&1 &
pid=\$!
# Waits until a mapped window of exactly this title exists (1) or none does (0); at most 30 s.
wait_window() {
    for _ in \$(seq 300); do
        found=\$(xdotool search --onlyvisible --name "^\$1\\\$" 2>/dev/null | head -1)
        if [ "\$2" = 1 ] && [ -n "\$found" ]; then echo "\$found"; return 0; fi
        if [ "\$2" = 0 ] && [ -z "\$found" ]; then return 0; fi
        sleep 0.1
    done
    return 1
}
main=\$(wait_window "Vuna.*" 1) || { echo "no main window" > "$home/result"; kill \$pid; exit 0; }
chooser=
for _ in 1 2 3 4 5; do
    xdotool windowactivate --sync \$main 2>/dev/null
    xdotool key --clearmodifiers alt+f
    sleep 0.3
    xdotool key n
    sleep 0.3
    xdotool key e
    if chooser=\$(timeout 10 bash -c "\$(declare -f wait_window); wait_window 'Open session' 1"); then break; fi
    xdotool key Escape Escape Escape
done
if [ -z "\$chooser" ]; then echo "File > Sessions > Edit... asked for no file" > "$home/result"; kill \$pid; exit 0; fi
xdotool windowactivate --sync \$chooser 2>/dev/null
xdotool type --delay 20 "$session"
xdotool key Return
wait_window "Open session" 0 || echo "the file chooser stayed open" >> "$home/result"
if dialog=\$(wait_window "Edit session: servers.vnsf" 1); then
    "$grab" "${prefix}_dialog.png" --title "Edit session: servers.vnsf" --screen --settle 500 --timeout 30 > /dev/null
    xdotool windowactivate --sync \$dialog 2>/dev/null
    xdotool key Escape
    wait_window "Edit session: servers.vnsf" 0 || echo "Escape left the dialog open" >> "$home/result"
else
    echo "no \"Edit session: servers.vnsf\"" >> "$home/result"
fi
xdotool windowactivate --sync \$main 2>/dev/null
xdotool key --clearmodifiers alt+f x
for _ in \$(seq 300); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
if kill -0 \$pid 2>/dev/null; then kill -KILL \$pid; echo "vuna did not end after Exit" >> "$home/result"; fi
echo "done" >> "$home/result"
exit 0
SESSION
chmod +x "$work/session.sh"
xvfb-run -a -s "-screen 0 1280x800x24 -ardelay 60000" "$work/session.sh" || fail "xvfb-run failed"
result=$(cat "$home/result" 2>/dev/null)
[ "$result" = "done" ] || { cat "$home/vuna.out" >&2; fail "$result"; }
[ "$(md5sum < "$session")" = "$before" ] || fail "Escape changed the session file"
cfg=$home/config/vuna/vuna.cfg
grep -q "SessionDialog" "$cfg" || fail "no placement \"SessionDialog\" in the configuration"
grep -q "SessionDialog::FileDefList" "$cfg" || fail "no column widths of the entry list in the configuration"
grep -q "$work/" "$cfg" || fail "the session's folder was not kept"
[ -s "${prefix}_dialog.png" ] || fail "no picture ${prefix}_dialog.png"
echo "${prefix}_dialog.png"
