#!/usr/bin/env bash
# vuna on a virtual X display with a window manager, driven by xdotool: Ctrl+Alt+F opens "Find
# files" on the stored working pattern, Enter searches its folder, the close box closes the dialog
# and the program's exit keeps the dialog's layout in the configuration. A picture of the dialog
# with its results stays for people to look at.
#   vuna_find_files_test.sh VUNA SCREEN_GRAB OUTPUT.png
set -uo pipefail
vuna=$1 grab=$2 shot=$3
. "$(dirname "$0")/window_test_lib.sh"
make_work
need_tools xvfb-run openbox xdotool

use_home "$work/home" "$work/run"
mkdir -p "$work/logs/archive"
printf '<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns><FindFilesPattern Type="74"><Mask>*.log</Mask><Folders>%s</Folders></FindFilesPattern></Root>' \
    "$work/logs" > "$XDG_CONFIG_HOME/vuna/vuna.cfg"
for name in access error server; do
    awk -v n=$name 'BEGIN { for (i = 0; i < 2000; i++) printf "2026-12-31 10:%02d:%02d INFO %s line %d\n", int(i / 60) % 60, i % 60, n, i }' \
        > "$work/logs/$name.log"
done
printf 'old\n' > "$work/logs/archive/2025.log"
printf 'not found\n' > "$work/logs/notes.txt"
rm -f "$shot"

cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
. "$window_test_lib"
start_openbox "$work/openbox.out"
"$vuna" "$work/logs/access.log" > "$work/vuna.out" 2>&1 &
pid=\$!
result() { echo "\$1" > "$work/result"; kill \$pid; exit 0; }
main=\$(wait_window "Vuna - .*" 1) || result "no main window"
dialog=\$(key_until_window \$main ctrl+alt+f 'Find files') ||
    result "Ctrl+Alt+F opened no find files dialog"
xdotool windowactivate --sync \$dialog 2>/dev/null
xdotool key Return
"$grab" "$shot" --title "Find files" --settle 1500 --timeout 30 > /dev/null
xdotool windowactivate --sync \$dialog 2>/dev/null
xdotool key --clearmodifiers alt+F4
wait_window "Find files" 0 || result "the close box left the dialog open"
kill -0 \$pid 2>/dev/null || result "vuna ended with the dialog"
exit_by_menu \$main \$pid || result "vuna did not end after Exit"
echo "done" > "$work/result"
exit 0
SESSION
run_session "$work/session.sh"

expect_done "$work/result" "$work/vuna.out"
cfg=$XDG_CONFIG_HOME/vuna/vuna.cfg
for key in FindFilesDialog "FindFiles::Splitters" "FindFiles::List" "FindFiles::PatternList"; do
    grep -q "$key" "$cfg" || fail "no \"$key\" in the configuration"
done
[ -s "$shot" ] || fail "no picture of the dialog"
echo "find files: searched, closed by its close box, layout stored; picture $shot"
