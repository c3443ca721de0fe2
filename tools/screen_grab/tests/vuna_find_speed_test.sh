#!/usr/bin/env bash
# vuna started as a new user would on a virtual X display with a window manager: "Preferences..."
# chosen from the Settings menu with Ctrl, AltGr and Shift held shows "Optimize find speed"; Escape
# closes it; after the program ends its configuration holds the dialog's placement and list widths.
# A picture of the dialog stays for people to look at.
#   vuna_find_speed_test.sh VUNA SCREEN_GRAB OUTPUT.png
set -uo pipefail
vuna=$1 grab=$2 shot=$3
. "$(dirname "$0")/window_test_lib.sh"
make_work
need_tools xvfb-run openbox xdotool

export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_CACHE_HOME=$work/home/cache XDG_RUNTIME_DIR=$work/run
export QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
rm -f "$shot"

cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
. "$window_test_lib"
start_openbox "$work/openbox.out"
"$vuna" > "$work/vuna.out" 2>&1 &
pid=\$!
main=\$(wait_window "Vuna.*" 1) || { echo "no main window" > "$work/result"; kill \$pid; exit 0; }
dialog=""
# The menu opened by its access key, Preferences reached by the arrows, chosen with Ctrl, Shift and
# AltGr held (Alt itself would close an open menu); typed again while the window still starts up.
for _ in 1 2 3 4 5; do
    xdotool windowactivate --sync \$main 2>/dev/null
    xdotool key --clearmodifiers alt+t
    sleep 0.5
    # The fourth item, below the three display toggles.
    xdotool key Down Down Down Down
    xdotool keydown Control_L keydown Shift_L keydown ISO_Level3_Shift
    xdotool key Return
    xdotool keyup ISO_Level3_Shift keyup Shift_L keyup Control_L
    if dialog=\$(wait_window 'Optimize find speed' 1 100); then break; fi
    dialog=""
    xdotool key Escape Escape
done
if [ -z "\$dialog" ]; then
    echo "Preferences opened no \"Optimize find speed\" (Ctrl, AltGr and Shift held)" > "$work/result"
    kill \$pid; exit 0
fi
"$grab" "$shot" --title "Optimize find speed" --screen --settle 500 --timeout 30 > /dev/null
xdotool key Escape
if ! wait_window "Optimize find speed" 0; then
    echo "Escape left the dialog open" > "$work/result"; kill \$pid; exit 0
fi
# File > Exit: the configuration is written.
xdotool windowactivate --sync \$main 2>/dev/null
xdotool key --clearmodifiers alt+f
sleep 0.5
xdotool key x
if ! wait_gone \$pid; then
    kill -KILL \$pid 2>/dev/null
    echo "File > Exit did not end the program" > "$work/result"; exit 0
fi
echo "done" > "$work/result"
exit 0
SESSION
run_session "$work/session.sh"

expect_done "$work/result" "$work/vuna.out"
config=$XDG_CONFIG_HOME/vuna/vuna.cfg
[ -s "$config" ] || fail "no configuration written"
grep -q 'ExportImportDialog' "$config" || fail "the dialog's placement is not in $config"
grep -q 'PerfTestDlg::List' "$config" || fail "the list widths are not in $config"
[ -s "$shot" ] || fail "no picture of the dialog"
echo "find speed: opened from Preferences with Ctrl, AltGr and Shift, closed by Escape; picture $shot"
