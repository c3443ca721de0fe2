#!/usr/bin/env bash
# vuna on a virtual X display with a generated 200,000-line log: the window shows under the title
# "Vuna - <user>", screen_grab takes its picture from outside and asks the window to close, and
# vuna ends with 0, its window placement saved.
#   vuna_screenshot_test.sh VUNA SCREEN_GRAB OUTPUT.png
set -uo pipefail
vuna=$1 grab=$2 shot=$3
. "$(dirname "$0")/window_test_lib.sh"
make_work

use_home "$work/home" "$work/run"
# The picture is of the file, not of the question whether to keep its time-stamp pattern.
printf '<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns></Root>' > "$XDG_CONFIG_HOME/vuna/vuna.cfg"
awk 'BEGIN { for (i = 0; i < 200000; i++) printf "2026-12-31 10:%02d:%02d.%03d INFO  [worker-%d] request %d handled in %d ms\n", int(i / 3600) % 60, int(i / 60) % 60, i % 1000, i % 8, i, (i * 7) % 250 }' > "$work/server.log"
[ "$(wc -l < "$work/server.log")" -eq 200000 ] || fail "the log was not generated"
rm -f "$shot"

cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
. "$window_test_lib"
"$vuna" "$work/server.log" > "$work/vuna.out" 2>&1 &
pid=\$!
"$grab" "$shot" --title "Vuna - " --timeout 90 --settle 2500 --close
echo "grab \$?" > "$work/grab.rc"
# A loaded machine running the sanitizer build can take its time to end; a hang shows its stacks.
wait_gone \$pid 1200
if kill -0 \$pid 2>/dev/null; then
  command -v gdb > /dev/null && gdb -p \$pid -batch -ex "thread apply all bt" > "$work/stacks.txt" 2>&1
  kill -KILL \$pid
  echo "still running" > "$work/vuna.rc"
else
  wait \$pid
  echo "exit \$?" > "$work/vuna.rc"
fi
exit 0
SESSION
run_session "$work/session.sh"

[ "$(cat "$work/grab.rc" 2>/dev/null)" = "grab 0" ] || { cat "$work/vuna.out" >&2; fail "no picture of the window: $(cat "$work/grab.rc" 2>/dev/null)"; }
[ "$(cat "$work/vuna.rc")" = "exit 0" ] || { cat "$work/vuna.out" "$work/stacks.txt" >&2 2>/dev/null; fail "vuna did not end with 0 when closed: $(cat "$work/vuna.rc")"; }
grep -q "<WindowsPosition" "$XDG_CONFIG_HOME/vuna/vuna.cfg" || fail "the window placement was not saved"
[ -s "$shot" ] || fail "the picture $shot was not written"
# A window that never painted gives a blank picture, which compresses to a few kilobytes.
size=$(wc -c < "$shot")
[ "$size" -gt 20000 ] || fail "the picture holds almost nothing ($size bytes)"
echo "screenshot $shot ($size bytes)"
