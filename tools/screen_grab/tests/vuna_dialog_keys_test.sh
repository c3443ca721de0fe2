#!/usr/bin/env bash
# vuna on a virtual X display with a window manager, driven by xdotool as a user types: every
# command that opens a dialog opens it, and Escape closes it again, whichever control has the focus;
# Enter in the find dialog's text is its default button; Alt+F under an open dialog opens no menu
# of the main window. A picture of the find dialog after Alt+F stays for people to look at.
#   vuna_dialog_keys_test.sh VUNA SCREEN_GRAB OUTPUT.png
set -uo pipefail
vuna=$1 grab=$2 shot=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in xvfb-run openbox xdotool; do
    command -v "$tool" > /dev/null || fail "$tool is not installed (scripts/packages.txt)"
done

export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_CACHE_HOME=$work/home/cache XDG_RUNTIME_DIR=$work/run
export QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_CONFIG_HOME/vuna" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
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
openbox > "$work/openbox.out" 2>&1 &
"$vuna" "$work/a.log" > "$work/vuna.out" 2>&1 &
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
main=\$(wait_window "Vuna - .*" 1) || { echo "no main window" > "$work/result"; kill \$pid; exit 0; }
n=0
while IFS='|' read -r open title text close; do
    n=\$((n + 1))
    xdotool windowactivate --sync \$main 2>/dev/null
    dialog=""
    # A key typed while the window still starts up may go unanswered: it is typed again.
    for _ in 1 2 3 4 5; do
        xdotool key --clearmodifiers \$open
        if dialog=\$(timeout 10 bash -c "\$(declare -f wait_window); wait_window '\$title' 1"); then break; fi
        dialog=""
    done
    if [ -z "\$dialog" ]; then echo "case \$n: \$open opened no window \"\$title\"" >> "$work/result"; continue; fi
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
for _ in \$(seq 300); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
kill -KILL \$pid 2>/dev/null
echo "done" >> "$work/result"
exit 0
SESSION
chmod +x "$work/session.sh"
xvfb-run -a -s "-screen 0 1280x800x24 -ardelay 60000" "$work/session.sh" || fail "xvfb-run failed"

result=$(cat "$work/result" 2>/dev/null)
[ "$result" = "done" ] || { cat "$work/vuna.out" >&2; fail "$result"; }
[ -s "$shot" ] || fail "no picture of the find dialog after Alt+F"
echo "dialog keys: every case passed; picture $shot"
