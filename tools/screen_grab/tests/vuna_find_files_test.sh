#!/usr/bin/env bash
# vuna on a virtual X display with a window manager, driven by xdotool: Ctrl+Alt+F opens "Find
# files" on the stored working pattern, Enter searches its folder, the close box closes the dialog
# and the program's exit keeps the dialog's layout in the configuration. A picture of the dialog
# with its results stays for people to look at.
#   vuna_find_files_test.sh VUNA SCREEN_GRAB OUTPUT.png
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
mkdir -p "$XDG_CONFIG_HOME/vuna" "$XDG_RUNTIME_DIR" "$work/logs/archive"
chmod 700 "$XDG_RUNTIME_DIR"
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
openbox > "$work/openbox.out" 2>&1 &
"$vuna" "$work/logs/access.log" > "$work/vuna.out" 2>&1 &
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
result() { echo "\$1" > "$work/result"; kill \$pid; exit 0; }
main=\$(wait_window "Vuna - .*" 1) || result "no main window"
dialog=""
for _ in 1 2 3 4 5; do
    xdotool windowactivate --sync \$main 2>/dev/null
    xdotool key --clearmodifiers ctrl+alt+f
    if dialog=\$(timeout 10 bash -c "\$(declare -f wait_window); wait_window 'Find files' 1"); then break; fi
    dialog=""
done
[ -n "\$dialog" ] || result "Ctrl+Alt+F opened no find files dialog"
xdotool windowactivate --sync \$dialog 2>/dev/null
xdotool key Return
"$grab" "$shot" --title "Find files" --settle 1500 --timeout 30 > /dev/null
xdotool windowactivate --sync \$dialog 2>/dev/null
xdotool key --clearmodifiers alt+F4
wait_window "Find files" 0 || result "the close box left the dialog open"
kill -0 \$pid 2>/dev/null || result "vuna ended with the dialog"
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
cfg=$XDG_CONFIG_HOME/vuna/vuna.cfg
for key in FindFilesDialog "FindFiles::Splitters" "FindFiles::List" "FindFiles::PatternList"; do
    grep -q "$key" "$cfg" || fail "no \"$key\" in the configuration"
done
[ -s "$shot" ] || fail "no picture of the dialog"
echo "find files: searched, closed by its close box, layout stored; picture $shot"
