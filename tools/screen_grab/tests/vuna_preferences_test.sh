#!/usr/bin/env bash
# vuna on a virtual X display with a window manager, driven by xdotool as a new user would, over a
# file with time stamps: Ctrl+F7 shows "Preferences", a click on its first page's expander opens it, Escape
# closes it. After Exit the configuration holds the dialog's placement, the list's column widths
# and its open page. Pictures of the dialog, light and dark, stay for people to look at.
#   vuna_preferences_test.sh VUNA SCREEN_GRAB OUTPUT_PREFIX
set -uo pipefail
vuna=$1 grab=$2 prefix=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in xvfb-run openbox xdotool; do
    command -v "$tool" > /dev/null || fail "$tool is not installed (scripts/packages.txt)"
done
awk 'BEGIN { for (i = 0; i < 2000; i++) printf "2026-12-31 10:%02d:%02d INFO line %d\n", int(i / 60) % 60, i % 60, i }' > "$work/a.log"

# run NAME DARK: one session; its picture goes to PREFIX_NAME.png.
run() {
    local name=$1 dark=$2
    local home=$work/$name
    mkdir -p "$home/config/vuna" "$home/run"
    chmod 700 "$home/run"
    printf '<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns><AllowDarkMode>%s</AllowDarkMode><DateTimePattern>YYYY-MM-DD hh:mm:ss</DateTimePattern></Root>' \
        "$dark" > "$home/config/vuna/vuna.cfg"
    rm -f "${prefix}_$name.png"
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
main=\$(wait_window "Vuna - .*" 1) || { echo "no main window" > "$home/result"; kill \$pid; exit 0; }
dialog=""
# Typed again while the program still starts up.
for _ in 1 2 3 4 5; do
    xdotool windowactivate --sync \$main 2>/dev/null
    xdotool key --clearmodifiers ctrl+F7
    if dialog=\$(timeout 10 bash -c "\$(declare -f wait_window); wait_window Preferences 1"); then break; fi
    dialog=""
done
if [ -z "\$dialog" ]; then
    echo "Ctrl+F7 opened no \"Preferences\"" > "$home/result"; kill \$pid; exit 0
fi
# The first page opened by a click on its expander, below the column header.
sleep 0.5
xdotool mousemove --window \$dialog 20 36 click 1
sleep 0.5
"$grab" "${prefix}_$name.png" --title "Preferences" --screen --settle 500 --timeout 30 > /dev/null
xdotool key Escape
if ! wait_window Preferences 0; then
    echo "Escape left the dialog open" > "$home/result"; kill \$pid; exit 0
fi
xdotool windowactivate --sync \$main 2>/dev/null
xdotool key --clearmodifiers alt+f x
for _ in \$(seq 300); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
if kill -0 \$pid 2>/dev/null; then kill -KILL \$pid; echo "vuna did not end after Exit" > "$home/result"; exit 0; fi
echo "done" > "$home/result"
exit 0
SESSION
    chmod +x "$work/session.sh"
    xvfb-run -a -s "-screen 0 1280x800x24 -ardelay 60000" "$work/session.sh" || fail "$name: xvfb-run failed"
    local result
    result=$(cat "$home/result" 2>/dev/null)
    [ "$result" = "done" ] || { cat "$home/vuna.out" >&2; fail "$name: $result"; }
    local cfg=$home/config/vuna/vuna.cfg
    grep -q 'PreferencesDialog' "$cfg" || fail "$name: no placement \"PreferencesDialog\" in the configuration"
    local widths expansion
    widths=$(tr -d '\n' < "$cfg" | grep -o '<ColumnSize [^>]*Name="SettingsDialog::List"[^>]*>.\{0,300\}' | head -1)
    [ -n "$widths" ] || { grep -n "SettingsDialog\|Preferences" "$cfg" >&2; fail "$name: no column widths of the list in the configuration"; }
    expansion=$(tr -d '\n' < "$cfg" | grep -o '<Expansion [^>]*Name="SettingsDialog::List"[^>]*>.\{0,120\}' | head -1)
    [[ $expansion =~ \<ExpandedItems\>0\</ExpandedItems\> ]] ||
        fail "$name: the first page is not stored as open: ${expansion:-no entry}"
    [ -s "${prefix}_$name.png" ] || fail "$name: no picture ${prefix}_$name.png"
    echo "$name: ${prefix}_$name.png"
}

run light 0
run dark 1
