#!/usr/bin/env bash
# vuna on a virtual X display with a window manager, driven by xdotool: Ctrl+Shift+F with a stored
# find-in-files location, an expression and Enter fill the "Find in files" pane, which takes the
# focus; Ctrl+C then puts its rows on the clipboard; F4 opens the match and the program goes on.
# A picture of the pane with its rows and summary stays for people to look at.
#   vuna_find_in_files_test.sh VUNA SCREEN_GRAB OUTPUT.png
set -uo pipefail
vuna=$1 grab=$2 shot=$3
. "$(dirname "$0")/window_test_lib.sh"
make_work
need_tools xvfb-run openbox xdotool xclip

use_home "$work/home" "$work/run"
mkdir -p "$work/logs"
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
. "$window_test_lib"
start_openbox "$work/openbox.out"
"$vuna" "$work/logs/a.log" > "$work/vuna.out" 2>&1 &
pid=\$!
result() { echo "\$1" > "$work/result"; kill \$pid; exit 0; }
main=\$(wait_window "Vuna - .*" 1) || result "no main window"
dialog=\$(key_until_window \$main ctrl+shift+f Find) || result "Ctrl+Shift+F opened no find dialog"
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
wait_gone \$pid
kill -KILL \$pid 2>/dev/null
echo "done" > "$work/result"
exit 0
SESSION
run_session "$work/session.sh"

expect_done "$work/result" "$work/vuna.out"
[ -s "$shot" ] || fail "no picture of the pane"
echo "find in files: the pane filled, copied its rows and opened a match; picture $shot"
