#!/usr/bin/env bash
# vuna on a virtual X display, driven by xdotool as a user types: a file group that merges into a
# pipe is opened from "File group settings" with Alt+O. The merge waits until something reads the
# pipe, and meanwhile its window "Merging files..." tells below the bar what it is doing; once the
# pipe is read the lines come out in time order. A picture of the window stays for people to
# look at.
#   vuna_merge_status_test.sh VUNA SCREEN_GRAB OUTPUT_PREFIX
set -uo pipefail
vuna=$1 grab=$2 prefix=$3
. "$(dirname "$0")/window_test_lib.sh"
make_work
need_tools xvfb-run openbox xdotool
mkdir -p "$work/in" "$work/out"
printf '2026-01-01 10:00:00 a1\n2026-01-01 12:00:00 a2\n' > "$work/in/a.log"
printf '2026-01-01 11:00:00 b1\n' > "$work/in/b.log"
mkfifo "$work/out/m.pipe"
home=$work/home
use_home "$home"
cat > "$home/config/vuna/vuna.cfg" <<CFG
<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns><DateTimePattern>YYYY-MM-DD hh:mm:ss</DateTimePattern><FileGroups Type="55"><Group Type="54"><Name>merged</Name><MergeToSingleFile>1</MergeToSingleFile><MergeTimeStamps>1</MergeTimeStamps><TargetFile>$work/out/m.pipe</TargetFile><Entry Type="53"><FilePattern>$work/in/*.log</FilePattern></Entry></Group></FileGroups></Root>
CFG
rm -f "${prefix}_window.png"
cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
. "$window_test_lib"
start_openbox "$home/openbox.out"
"$vuna" > "$home/vuna.out" 2>&1 &
pid=\$!
main=\$(wait_window "Vuna.*" 1) || { echo "no main window" > "$home/result"; kill \$pid; exit 0; }
key_until_window \$main alt+shift+o "File group settings" > /dev/null ||
    { echo "Alt+Shift+O opened no \"File group settings\"" > "$home/result"; kill \$pid; exit 0; }
xdotool key alt+o
if ! wait_window "Merging files\\.\\.\\." 1 > /dev/null; then
    echo "no \"Merging files...\" window" >> "$home/result"
else
    # The text below the bar changes at most twice a second: the picture waits a little.
    "$grab" "${prefix}_window.png" --title "Merging files..." --screen --settle 1500 --timeout 30 > /dev/null
fi
# Reading the pipe lets the merge go on and end.
timeout 30 cat "$work/out/m.pipe" > "$work/merged"
wait_window "Merging files\\.\\.\\." 0 || echo "the merge window stayed open" >> "$home/result"
exit_by_menu \$main \$pid || echo "vuna did not end after Exit" >> "$home/result"
echo "done" >> "$home/result"
exit 0
SESSION
run_session "$work/session.sh"
expect_done "$home/result" "$home/vuna.out"
[ "$(cat "$work/merged")" = "$(printf '2026-01-01 10:00:00 a1\n2026-01-01 11:00:00 b1\n2026-01-01 12:00:00 a2')" ] ||
    fail "the merge did not give the lines in time order: $(cat "$work/merged")"
[ -s "${prefix}_window.png" ] || fail "no picture ${prefix}_window.png"
echo "${prefix}_window.png"
