#!/usr/bin/env bash
# vuna on a virtual X display with a window manager, driven by xdotool: a find typed into the find
# dialog reaches the "Graphics I" pane; Exit keeps the pane's query in the configuration. A
# picture of the program after the find stays for people.
#   vuna_graphics_pane_test.sh VUNA SCREEN_GRAB OUTPUT.png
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
awk 'BEGIN { for (i = 0; i < 3000; i++) printf "2026-12-31 10:%02d:%02d %s request %d\n", int(i / 60) % 60, i % 60, (i % 7 == 0 || (i > 1200 && i < 1500)) ? "ERROR" : "INFO", i }' \
    > "$work/server.log"
rm -f "$shot"

cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
openbox > "$work/openbox.out" 2>&1 &
"$vuna" "$work/server.log" > "$work/vuna.out" 2>&1 &
pid=\$!
wait_window() {
    for _ in \$(seq 300); do
        found=\$(xdotool search --onlyvisible --name "^\$1\\\$" 2>/dev/null | head -1)
        if [ "\$2" = 1 ] && [ -n "\$found" ]; then echo "\$found"; return 0; fi
        if [ "\$2" = 0 ] && [ -z "\$found" ]; then return 0; fi
        sleep 0.1
    done
    return 1
}
result() { echo "\$1" > "$work/result"; kill \$pid; exit 0; }
main=\$(wait_window "Vuna - .*" 1) || result "no main window"
xdotool windowsize --sync \$main 1200 760 2>/dev/null
dialog=""
for _ in 1 2 3 4 5; do
    xdotool windowactivate --sync \$main 2>/dev/null
    xdotool key --clearmodifiers ctrl+f
    if dialog=\$(timeout 10 bash -c "\$(declare -f wait_window); wait_window Find 1"); then break; fi
    dialog=""
done
[ -n "\$dialog" ] || result "Ctrl+F opened no find dialog"
xdotool type --delay 20 "ERROR"
xdotool key Return
wait_window Find 0 || result "the find dialog stayed open"
"$grab" "$shot" --title "Vuna - " --screen --settle 1500 --timeout 30 > /dev/null
xdotool windowactivate --sync \$main 2>/dev/null
xdotool key --clearmodifiers alt+f x
for _ in \$(seq 300); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
if kill -0 \$pid 2>/dev/null; then kill -KILL \$pid; result "vuna did not end after Exit"; fi
echo "done" > "$work/result"
exit 0
SESSION
chmod +x "$work/session.sh"
xvfb-run -a -s "-screen 0 1280x800x24 -ardelay 60000" "$work/session.sh" || fail "xvfb-run failed"

result=$(cat "$work/result" 2>/dev/null)
[ "$result" = "done" ] || { cat "$work/vuna.out" >&2; fail "$result"; }
grep -q "<DefaultQuery>22222222222222222222222222222222</DefaultQuery>" "$XDG_CONFIG_HOME/vuna/vuna.cfg" \
    || fail "the pane's query is not stored: $(grep -o '<DefaultQuery>[^<]*' "$XDG_CONFIG_HOME/vuna/vuna.cfg")"
[ -s "$shot" ] || fail "no picture"
echo "graphics pane: the find filled Graphics I, the query is stored; picture $shot"
