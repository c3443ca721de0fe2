#!/usr/bin/env bash
# vuna on a virtual X display with a window manager, driven by xdotool as a user types: every
# command that opens a dialog opens it, and Escape closes it again, whichever control has the focus;
# Enter in the find dialog's text is its default button; Alt+F under an open dialog opens no menu
# of the main window. A picture of the find dialog after Alt+F stays for people to look at.
#   vuna_dialog_keys_test.sh VUNA SCREEN_GRAB OUTPUT.png
set -uo pipefail
vuna=$1 grab=$2 shot=$3
. "$(dirname "$0")/window_test_lib.sh"
make_work
need_tools xvfb-run openbox xdotool

use_home "$work/home" "$work/run"
printf '<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns></Root>' > "$XDG_CONFIG_HOME/vuna/vuna.cfg"
awk 'BEGIN { for (i = 0; i < 5000; i++) printf "2026-12-31 10:%02d:%02d INFO line %d\n", int(i / 60) % 60, i % 60, i }' > "$work/a.log"
rm -f "$shot"

# keys that open the dialog | the dialog's title | text typed into it | keys that must close it
cat > "$work/cases" <<'CASES'
ctrl+f|Find||Escape
ctrl+f|Find|line 42|Escape
ctrl+f|Find|line 42|Return
ctrl+f|Find||alt+f Escape
ctrl+f|Find||Tab Tab Escape
ctrl+shift+f|Find||Escape
ctrl+o|Open file||Escape
ctrl+u|Open file from URL||Escape
ctrl+u|Open file from URL|http://127.0.0.1/x|Escape
ctrl+w|Windows||Escape
CASES

cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
. "$window_test_lib"
start_openbox "$work/openbox.out"
"$vuna" "$work/a.log" > "$work/vuna.out" 2>&1 &
pid=\$!
main=\$(wait_window "Vuna - .*" 1) || { echo "no main window" > "$work/result"; kill \$pid; exit 0; }
n=0
while IFS='|' read -r open title text close; do
    n=\$((n + 1))
    if ! dialog=\$(key_until_window \$main "\$open" "\$title"); then echo "case \$n: \$open opened no window \"\$title\"" >> "$work/result"; continue; fi
    [ -n "\$text" ] && xdotool type --delay 20 "\$text"
    for key in \$close; do
        if [ "\$key" = alt+f ] && [ ! -s "$shot" ]; then
            xdotool key alt+f
            "$grab" "$shot" --title "\$title" --screen --settle 500 --timeout 30 > /dev/null
        else
            xdotool key \$key
        fi
    done
    if ! wait_window "\$title" 0; then
        echo "case \$n: \"\$title\" (\$open) stayed open after \$close" >> "$work/result"
        # Closed for the next case as its close button closes it.
        xdotool windowclose \$dialog 2>/dev/null
        wait_window "\$title" 0
    fi
done < "$work/cases"
kill \$pid
wait_gone \$pid
kill -KILL \$pid 2>/dev/null
echo "done" >> "$work/result"
exit 0
SESSION
run_session "$work/session.sh"

expect_done "$work/result" "$work/vuna.out"
[ -s "$shot" ] || fail "no picture of the find dialog after Alt+F"
echo "dialog keys: every case passed; picture $shot"
