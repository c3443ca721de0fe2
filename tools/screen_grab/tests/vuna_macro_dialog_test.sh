#!/usr/bin/env bash
# vuna started as a new user would on a virtual X display with a window manager: Ctrl+M shows
# "Macros"; a filter typed into it is dropped by Escape; a shipped sample filtered, clicked and run
# with "E&xecute" becomes the last selected macro; a filter confirmed with Enter (OK) is kept. After
# the program ends its configuration holds all that, the dialog's placement and the list's widths.
# A picture of the dialog stays for people to look at.
#   vuna_macro_dialog_test.sh VUNA SCREEN_GRAB OUTPUT.png
set -uo pipefail
vuna=$1 grab=$2 shot=$3
. "$(dirname "$0")/window_test_lib.sh"
make_work
need_tools xvfb-run openbox xdotool
use_home "$work/home" "$work/run"
rm -f "$shot"

cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
. "$window_test_lib"
start_openbox "$work/openbox.out"
"$vuna" > "$work/vuna.out" 2>&1 &
pid=\$!
main=\$(wait_window "Vuna.*" 1) || { echo "no main window" > "$work/result"; kill \$pid; exit 0; }
# Ctrl+M until "Macros" shows (typed again while the window still starts up); its id on stdout.
open_macros() { key_until_window \$main ctrl+m Macros; }
# The filter has the focus when the dialog opens.
type_filter() {
    xdotool windowactivate --sync "\$1" 2>/dev/null
    xdotool type --delay 50 "\$2"
}
dialog=\$(open_macros) || { echo "Ctrl+M opened no \"Macros\"" > "$work/result"; kill \$pid; exit 0; }
type_filter "\$dialog" zz
xdotool key Escape
if ! wait_window "Macros" 0; then
    echo "Escape left the dialog open" > "$work/result"; kill \$pid; exit 0
fi
# The shipped samples filtered to one, picked with the mouse and run with "E&xecute".
dialog=\$(open_macros) || { echo "Ctrl+M opened no \"Macros\" again" > "$work/result"; kill \$pid; exit 0; }
type_filter "\$dialog" arrange
"$grab" "$shot" --title "Macros" --screen --settle 500 --timeout 30 > /dev/null
eval "\$(xdotool getwindowgeometry --shell "\$dialog")"
xdotool mousemove --sync \$((X + 100)) \$((Y + 42)) click 1
xdotool key --clearmodifiers alt+x
if ! wait_window "Macros" 0; then
    echo "E&xecute left the dialog open" > "$work/result"; kill \$pid; exit 0
fi
# The sample runs over the Application object: a script error box is a failure (answered with No).
if box=\$(wait_window 'Script exited with error!' 1 30); then
    echo "the sample reported a script error" > "$work/script_error"
    xdotool windowactivate --sync "\$box" 2>/dev/null
    xdotool key Tab Return
    wait_window 'Script exited with error!' 0
fi
dialog=\$(open_macros) || { echo "Ctrl+M opened no \"Macros\" the second time" > "$work/result"; kill \$pid; exit 0; }
type_filter "\$dialog" yy
xdotool key Return
if ! wait_window "Macros" 0; then
    echo "Enter left the dialog open" > "$work/result"; kill \$pid; exit 0
fi
# File > Exit: the configuration is written.
exit_by_menu \$main \$pid || { echo "File > Exit did not end the program" > "$work/result"; exit 0; }
echo "done" > "$work/result"
exit 0
SESSION
run_session "$work/session.sh"
expect_done "$work/result" "$work/vuna.out"
config=$XDG_CONFIG_HOME/vuna/vuna.cfg
[ -s "$config" ] || fail "no configuration written"
grep -q 'MacroDialog' "$config" || fail "the dialog's placement is not in $config"
grep -q 'MacroList' "$config" || fail "the macro list's widths are not in $config"
grep -q 'zz' "$config" && fail "the filter of a cancelled dialog was kept"
# "arrange" stayed from the executed run (every close but Cancel stores it); yy was typed after it.
grep -q '<MacroFilter>arrangeyy</MacroFilter>' "$config" || fail "the filter of a confirmed dialog is not in $config"
grep -q 'SampleArrangeWindows' "$config" || fail "the executed sample is not the last selected macro in $config"
[ -s "$shot" ] || fail "no picture of the dialog"
[ -f "$work/script_error" ] && fail "$(cat "$work/script_error")"
echo "macro dialog: opened by Ctrl+M, Escape drops the filter, a sample executed, Enter keeps the filter; picture $shot"
