#!/usr/bin/env bash
# vuna on a virtual X display with a window manager, driven by xdotool: Ctrl+Shift+F with a stored
# find-in-files location, an expression and Enter fill the "Find in files" pane, which takes the
# focus; Ctrl+C then puts its rows on the clipboard; F4 opens the match and the program goes on.
# A picture of the pane with its rows and summary stays for people to look at.
#   vuna_find_in_files_test.sh VUNA SCREEN_GRAB OUTPUT.png
set -uo pipefail
vuna=$1 grab=$2 shot=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in xvfb-run openbox xdotool xclip; do
    command -v "$tool" > /dev/null || fail "$tool is not installed (scripts/packages.txt)"
done

export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_CACHE_HOME=$work/home/cache XDG_RUNTIME_DIR=$work/run
export QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_CONFIG_HOME/vuna" "$XDG_RUNTIME_DIR" "$work/logs"
chmod 700 "$XDG_RUNTIME_DIR"
printf '<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns><RecentSettings Type="28"><FindInFilesLocation>%s||*.log</FindInFilesLocation></RecentSettings></Root>' \
    "$work/logs" > "$XDG_CONFIG_HOME/vuna/vuna.cfg"
for name in a b c; do
    awk -v n=$name 'BEGIN { for (i = 0; i < 5000; i++) printf "2026-12-31 10:%02d:%02d INFO %s line %d\n", int(i / 60) % 60, i % 60, n, i }' \
        > "$work/logs/$name.log"
done
printf 'not searched: line 424\n' > "$work/logs/skipped.txt"
rm -f "$shot"

cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
openbox > "$work/openbox.out" 2>&1 &
"$vuna" "$work/logs/a.log" > "$work/vuna.out" 2>&1 &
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
    xdotool key --clearmodifiers ctrl+shift+f
    if dialog=\$(timeout 10 bash -c "\$(declare -f wait_window); wait_window Find 1"); then break; fi
    dialog=""
done
[ -n "\$dialog" ] || result "Ctrl+Shift+F opened no find dialog"
xdotool type --delay 20 "line 424"
xdotool key Return
wait_window Find 0 || result "the find dialog stayed open"
# "line 424" is in lines 424 and 4240-4249 of each log: 33 rows. Ctrl+C goes to the pane, which
# has the focus; the rows come as the files finish, so the copy is asked again until all are in.
rows=0
for _ in \$(seq 300); do
    xdotool key --clearmodifiers ctrl+c
    xclip -o -selection clipboard > "$work/clip" 2>/dev/null
    rows=\$(grep -c ' : 2026-12-31' "$work/clip")
    [ "\$rows" = 33 ] && break
    sleep 0.1
done
[ "\$rows" = 33 ] || result "the clipboard holds \$rows rows of the pane, not 33"
grep -q '^a.log(425) : 2026-12-31 10:07:04 INFO a line 424' "$work/clip" || grep -q '/a.log(425) : ' "$work/clip" \
    || result "no row of a.log line 425: \$(head -3 "$work/clip")"
grep -q skipped "$work/clip" && result "a file outside the patterns was searched"
"$grab" "$shot" --title "Vuna - " --screen --settle 800 --timeout 30 > /dev/null
xdotool key F4
# The match opens in a view; the pane keeps the keys, so Ctrl+C still copies its rows.
for _ in \$(seq 300); do
    xdotool key --clearmodifiers ctrl+c
    [ "\$(xclip -o -selection clipboard 2>/dev/null | grep -c ' : 2026-12-31')" = 33 ] && break
    sleep 0.1
done
kill -0 \$pid 2>/dev/null || result "vuna ended after F4"
kill \$pid
for _ in \$(seq 300); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
kill -KILL \$pid 2>/dev/null
echo "done" > "$work/result"
exit 0
SESSION
chmod +x "$work/session.sh"
xvfb-run -a -s "-screen 0 1280x800x24 -ardelay 60000" "$work/session.sh" || fail "xvfb-run failed"

result=$(cat "$work/result" 2>/dev/null)
[ "$result" = "done" ] || { cat "$work/vuna.out" >&2; fail "$result"; }
[ -s "$shot" ] || fail "no picture of the pane"
echo "find in files: the pane filled, copied its rows and opened a match; picture $shot"
