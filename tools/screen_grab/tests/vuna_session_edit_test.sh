#!/usr/bin/env bash
# vuna on a virtual X display with a window manager, driven by xdotool as a new user types: File >
# Sessions > Edit... asks for a session file, the typed path shows "Edit session: <name>", and
# Escape closes it with the file as it was. A picture of the dialog stays for people to look at;
# after Exit the configuration holds the dialog's place and column widths.
#   vuna_session_edit_test.sh VUNA SCREEN_GRAB OUTPUT_PREFIX
set -uo pipefail
vuna=$1 grab=$2 prefix=$3
. "$(dirname "$0")/window_test_lib.sh"
make_work
need_tools xvfb-run openbox xdotool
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
use_home "$home"
rm -f "${prefix}_dialog.png"
cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
. "$window_test_lib"
start_openbox "$home/openbox.out"
"$vuna" > "$home/vuna.out" 2>&1 &
pid=\$!
main=\$(wait_window "Vuna.*" 1) || { echo "no main window" > "$home/result"; kill \$pid; exit 0; }
chooser=
for _ in 1 2 3 4 5; do
    xdotool windowactivate --sync \$main 2>/dev/null
    xdotool key --clearmodifiers alt+f
    sleep 0.3
    xdotool key n
    sleep 0.3
    xdotool key e
    if chooser=\$(wait_window 'Open session' 1 100); then break; fi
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
exit_by_menu \$main \$pid || echo "vuna did not end after Exit" >> "$home/result"
echo "done" >> "$home/result"
exit 0
SESSION
run_session "$work/session.sh"
expect_done "$home/result" "$home/vuna.out"
[ "$(md5sum < "$session")" = "$before" ] || fail "Escape changed the session file"
cfg=$home/config/vuna/vuna.cfg
grep -q "SessionDialog" "$cfg" || fail "no placement \"SessionDialog\" in the configuration"
grep -q "SessionDialog::FileDefList" "$cfg" || fail "no column widths of the entry list in the configuration"
grep -q "$work/" "$cfg" || fail "the session's folder was not kept"
[ -s "${prefix}_dialog.png" ] || fail "no picture ${prefix}_dialog.png"
echo "${prefix}_dialog.png"
