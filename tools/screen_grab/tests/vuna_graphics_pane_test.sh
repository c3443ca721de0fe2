#!/usr/bin/env bash
# vuna on a virtual X display with a window manager, driven by xdotool: a find typed into the find
# dialog reaches the "Graphics I" pane; Exit keeps the pane's query in the configuration. A
# picture of the program after the find stays for people.
#   vuna_graphics_pane_test.sh VUNA SCREEN_GRAB OUTPUT.png
set -uo pipefail
vuna=$1 grab=$2 shot=$3
. "$(dirname "$0")/window_test_lib.sh"
make_work
need_tools xvfb-run openbox xdotool

use_home "$work/home" "$work/run"
printf '<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns></Root>' > "$XDG_CONFIG_HOME/vuna/vuna.cfg"
awk 'BEGIN { for (i = 0; i < 3000; i++) printf "2026-12-31 10:%02d:%02d %s request %d\n", int(i / 60) % 60, i % 60, (i % 7 == 0 || (i > 1200 && i < 1500)) ? "ERROR" : "INFO", i }' \
    > "$work/server.log"
rm -f "$shot"

cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
. "$window_test_lib"
start_openbox "$work/openbox.out"
"$vuna" "$work/server.log" > "$work/vuna.out" 2>&1 &
pid=\$!
result() { echo "\$1" > "$work/result"; kill \$pid; exit 0; }
main=\$(wait_window "Vuna - .*" 1) || result "no main window"
xdotool windowsize --sync \$main 1200 760 2>/dev/null
dialog=\$(key_until_window \$main ctrl+f Find) || result "Ctrl+F opened no find dialog"
xdotool type --delay 20 "ERROR"
xdotool key Return
wait_window Find 0 || result "the find dialog stayed open"
"$grab" "$shot" --title "Vuna - " --screen --settle 1500 --timeout 30 > /dev/null
exit_by_menu \$main \$pid || result "vuna did not end after Exit"
echo "done" > "$work/result"
exit 0
SESSION
run_session "$work/session.sh"

expect_done "$work/result" "$work/vuna.out"
grep -q "<DefaultQuery>22222222222222222222222222222222</DefaultQuery>" "$XDG_CONFIG_HOME/vuna/vuna.cfg" \
    || fail "the pane's query is not stored: $(grep -o '<DefaultQuery>[^<]*' "$XDG_CONFIG_HOME/vuna/vuna.cfg")"
[ -s "$shot" ] || fail "no picture"
echo "graphics pane: the find filled Graphics I, the query is stored; picture $shot"
