#!/usr/bin/env bash
# vuna on a virtual X display with a window manager, driven by xdotool as a user types, over a
# file with time stamps: Ctrl+Shift+D shows "Find delta times in range", Alt+Shift+T "Time offset
# settings" and Help > About "About"; Escape closes each. After Exit the configuration holds the
# placements and the bound typed into the delta dialog. Pictures of the time dialog and the About
# box, light and dark, stay for people to look at.
#   vuna_tool_dialogs_test.sh VUNA SCREEN_GRAB OUTPUT_PREFIX
set -uo pipefail
vuna=$1 grab=$2 prefix=$3
. "$(dirname "$0")/window_test_lib.sh"
make_work
need_tools xvfb-run openbox xdotool
awk 'BEGIN { for (i = 0; i < 5000; i++) printf "2026-12-31 10:%02d:%02d INFO line %d\n", int(i / 60) % 60, i % 60, i }' > "$work/a.log"

# run NAME DARK: one session; its pictures go to PREFIX_time_NAME.png and PREFIX_about_NAME.png.
run() {
    local name=$1 dark=$2
    local home=$work/$name
    use_home "$home"
    printf '<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns><AllowDarkMode>%s</AllowDarkMode><DateTimePattern>YYYY-MM-DD hh:mm:ss</DateTimePattern></Root>' \
        "$dark" > "$home/config/vuna/vuna.cfg"
    rm -f "${prefix}_time_$name.png" "${prefix}_about_$name.png"
    cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
. "$window_test_lib"
start_openbox "$home/openbox.out"
"$vuna" "$work/a.log" > "$home/vuna.out" 2>&1 &
pid=\$!
# open KEYS TITLE: the keys typed until the window shows.
open() {
    key_until_window \$main "\$1" "\$2" > /dev/null && return 0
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
exit_by_menu \$main \$pid || echo "vuna did not end after Exit" >> "$home/result"
echo "done" >> "$home/result"
exit 0
SESSION
    chmod +x "$work/session.sh"
    run_display "$work/session.sh" || fail "$name: xvfb-run failed"
    expect_done "$home/result" "$home/vuna.out" "$name"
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
