#!/usr/bin/env bash
# vuna on a virtual X display, driven by xdotool as a user types: a file group that merges into a
# pipe is opened from "File group settings" with Alt+O. The merge waits until something reads the
# pipe, and meanwhile its window "Merging files..." tells below the bar what it is doing; once the
# pipe is read the lines come out in time order. A picture of the window stays for people to
# look at.
#   vuna_merge_status_test.sh VUNA SCREEN_GRAB OUTPUT_PREFIX
set -uo pipefail
vuna=$1 grab=$2 prefix=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in xvfb-run openbox xdotool; do
    command -v "$tool" > /dev/null || fail "$tool is not installed (scripts/packages.txt)"
done
mkdir -p "$work/in" "$work/out"
printf '2026-01-01 10:00:00 a1\n2026-01-01 12:00:00 a2\n' > "$work/in/a.log"
printf '2026-01-01 11:00:00 b1\n' > "$work/in/b.log"
mkfifo "$work/out/m.pipe"
home=$work/home
mkdir -p "$home/config/vuna" "$home/run"
chmod 700 "$home/run"
cat > "$home/config/vuna/vuna.cfg" <<CFG
<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns><DateTimePattern>YYYY-MM-DD hh:mm:ss</DateTimePattern><FileGroups Type="55"><Group Type="54"><Name>merged</Name><MergeToSingleFile>1</MergeToSingleFile><MergeTimeStamps>1</MergeTimeStamps><TargetFile>$work/out/m.pipe</TargetFile><Entry Type="53"><FilePattern>$work/in/*.log</FilePattern></Entry></Group></FileGroups></Root>
CFG
rm -f "${prefix}_window.png"
cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache XDG_RUNTIME_DIR=$home/run
export QT_QPA_PLATFORM=xcb
openbox > "$home/openbox.out" 2>&1 &
"$vuna" > "$home/vuna.out" 2>&1 &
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
main=\$(wait_window "Vuna.*" 1) || { echo "no main window" > "$home/result"; kill \$pid; exit 0; }
shown=
for _ in 1 2 3 4 5; do
    xdotool windowactivate --sync \$main 2>/dev/null
    xdotool key --clearmodifiers alt+shift+o
    if timeout 10 bash -c "\$(declare -f wait_window); wait_window 'File group settings' 1" > /dev/null; then shown=1; break; fi
done
if [ -z "\$shown" ]; then echo "Alt+Shift+O opened no \"File group settings\"" > "$home/result"; kill \$pid; exit 0; fi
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
xdotool windowactivate --sync \$main 2>/dev/null
xdotool key --clearmodifiers alt+f x
for _ in \$(seq 300); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
if kill -0 \$pid 2>/dev/null; then kill -KILL \$pid; echo "vuna did not end after Exit" >> "$home/result"; fi
echo "done" >> "$home/result"
exit 0
SESSION
chmod +x "$work/session.sh"
xvfb-run -a -s "-screen 0 1280x800x24 -ardelay 60000" "$work/session.sh" || fail "xvfb-run failed"
result=$(cat "$home/result" 2>/dev/null)
[ "$result" = "done" ] || { cat "$home/vuna.out" >&2; fail "$result"; }
[ "$(cat "$work/merged")" = "$(printf '2026-01-01 10:00:00 a1\n2026-01-01 11:00:00 b1\n2026-01-01 12:00:00 a2')" ] ||
    fail "the merge did not give the lines in time order: $(cat "$work/merged")"
[ -s "${prefix}_window.png" ] || fail "no picture ${prefix}_window.png"
echo "${prefix}_window.png"
