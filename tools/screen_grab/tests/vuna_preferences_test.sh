#!/usr/bin/env bash
# vuna on a virtual X display with a window manager, driven by xdotool as a new user would, over a
# file with time stamps: Ctrl+F7 shows "Preferences", a click on its first page's expander opens it, Escape
# closes it. After Exit the configuration holds the dialog's placement, the list's column widths
# and its open page. Pictures of the dialog, light and dark, stay for people to look at.
#   vuna_preferences_test.sh VUNA SCREEN_GRAB OUTPUT_PREFIX
set -uo pipefail
vuna=$1 grab=$2 prefix=$3
. "$(dirname "$0")/window_test_lib.sh"
make_work
need_tools xvfb-run openbox xdotool
awk 'BEGIN { for (i = 0; i < 2000; i++) printf "2026-12-31 10:%02d:%02d INFO line %d\n", int(i / 60) % 60, i % 60, i }' > "$work/a.log"

# run NAME DARK: one session; its picture goes to PREFIX_NAME.png.
run() {
    local name=$1 dark=$2
    local home=$work/$name
    use_home "$home"
    printf '<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns><AllowDarkMode>%s</AllowDarkMode><DateTimePattern>YYYY-MM-DD hh:mm:ss</DateTimePattern></Root>' \
        "$dark" > "$home/config/vuna/vuna.cfg"
    rm -f "${prefix}_$name.png"
    cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
. "$window_test_lib"
start_openbox "$home/openbox.out"
"$vuna" "$work/a.log" > "$home/vuna.out" 2>&1 &
pid=\$!
main=\$(wait_window "Vuna - .*" 1) || { echo "no main window" > "$home/result"; kill \$pid; exit 0; }
if ! dialog=\$(key_until_window \$main ctrl+F7 Preferences); then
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
exit_by_menu \$main \$pid || { echo "vuna did not end after Exit" > "$home/result"; exit 0; }
echo "done" > "$home/result"
exit 0
SESSION
    chmod +x "$work/session.sh"
    run_display "$work/session.sh" || fail "$name: xvfb-run failed"
    expect_done "$home/result" "$home/vuna.out" "$name"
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
