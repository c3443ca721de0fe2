#!/usr/bin/env bash
# vuna on a virtual X display with a window manager, driven by xdotool as a user types, over a
# file with time stamps: Ctrl+Shift+D shows "Find delta times in range", Alt+Shift+T "Time offset
# settings" and Help > About "About"; Escape closes each. After Exit the configuration holds the
# placements and the bound typed into the delta dialog. Pictures of the time dialog and the About
# box, light and dark, stay for people to look at.
#   vuna_tool_dialogs_test.sh VUNA SCREEN_GRAB OUTPUT_PREFIX
set -uo pipefail
vuna=$1 grab=$2 prefix=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in xvfb-run openbox xdotool; do
    command -v "$tool" > /dev/null || fail "$tool is not installed (scripts/packages.txt)"
done
awk 'BEGIN { for (i = 0; i < 5000; i++) printf "2026-12-31 10:%02d:%02d INFO line %d\n", int(i / 60) % 60, i % 60, i }' > "$work/a.log"

# run NAME DARK: one session; its pictures go to PREFIX_time_NAME.png and PREFIX_about_NAME.png.
run() {
    local name=$1 dark=$2
    local home=$work/$name
    mkdir -p "$home/config/vuna" "$home/run"
    chmod 700 "$home/run"
    printf '<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns><AllowDarkMode>%s</AllowDarkMode><DateTimePattern>YYYY-MM-DD hh:mm:ss</DateTimePattern></Root>' \
        "$dark" > "$home/config/vuna/vuna.cfg"
    rm -f "${prefix}_time_$name.png" "${prefix}_about_$name.png"
    cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache XDG_RUNTIME_DIR=$home/run
export QT_QPA_PLATFORM=xcb
openbox > "$home/openbox.out" 2>&1 &
"$vuna" "$work/a.log" > "$home/vuna.out" 2>&1 &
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
# open KEYS TITLE: the keys typed until the window shows (a key typed while the program still
# starts up may go unanswered).
open() {
    for _ in 1 2 3 4 5; do
        xdotool windowactivate --sync \$main 2>/dev/null
        xdotool key --clearmodifiers \$1
        if timeout 10 bash -c "\$(declare -f wait_window); wait_window '\$2' 1" > /dev/null; then return 0; fi
    done
    echo "\$1 opened no window \"\$2\"" >> "$home/result"
    return 1
}
close() {
    xdotool key Escape
    wait_window "\$1" 0 || echo "\"\$1\" stayed open after Escape" >> "$home/result"
}
main=\$(wait_window "Vuna - .*" 1) || { echo "no main window" > "$home/result"; kill \$pid; exit 0; }
if open ctrl+shift+d "Find delta times in range"; then
    xdotool key ctrl+a
    xdotool type --delay 20 "2.5"
    close "Find delta times in range"
fi
if open alt+shift+t "Time offset settings"; then
    "$grab" "${prefix}_time_$name.png" --title "Time offset settings" --screen --settle 500 --timeout 30 > /dev/null
    close "Time offset settings"
fi
if open "alt+h a" "About"; then
    "$grab" "${prefix}_about_$name.png" --title "About" --screen --settle 500 --timeout 30 > /dev/null
    close "About"
fi
xdotool windowactivate --sync \$main 2>/dev/null
xdotool key --clearmodifiers alt+f x
for _ in \$(seq 300); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
if kill -0 \$pid 2>/dev/null; then kill -KILL \$pid; echo "vuna did not end after Exit" >> "$home/result"; fi
echo "done" >> "$home/result"
exit 0
SESSION
    chmod +x "$work/session.sh"
    xvfb-run -a -s "-screen 0 1280x800x24 -ardelay 60000" "$work/session.sh" || fail "$name: xvfb-run failed"
    local result
    result=$(cat "$home/result" 2>/dev/null)
    [ "$result" = "done" ] || { cat "$home/vuna.out" >&2; fail "$name: $result"; }
    local cfg=$home/config/vuna/vuna.cfg
    for key in DeltaTimeDialog TimeSettingsDlg; do
        grep -q "$key" "$cfg" || fail "$name: no placement \"$key\" in the configuration"
    done
    grep -q "<LastDeltaMin>2.5</LastDeltaMin>" "$cfg" || fail "$name: the bound typed is not stored: $(grep -o '<LastDelta[^/]*' "$cfg")"
    for shot in "${prefix}_time_$name.png" "${prefix}_about_$name.png"; do
        [ -s "$shot" ] || fail "$name: no picture $shot"
    done
    echo "$name: ${prefix}_time_$name.png ${prefix}_about_$name.png"
}

run light 0
run dark 1
