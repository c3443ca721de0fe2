#!/usr/bin/env bash
# vuna on a virtual X display with a read-only configuration folder: when its window is closed the
# settings cannot be saved, and a message box naming the file says so before vuna ends. The
# picture of that box stays for people to look at.
#   save_error_screenshot_test.sh VUNA SCREEN_GRAB OUTPUT.png
set -uo pipefail
vuna=$1 grab=$2 shot=$3
. "$(dirname "$0")/window_test_lib.sh"
make_work

# Read-only for every user, root included: a read-only bind mount in a mount namespace of its own.
if ! unshare --user --map-root-user --mount true 2> /dev/null; then
    echo "skipped: no user and mount namespaces here"
    exit 77
fi

use_home "$work/home" "$work/run"
folder=$XDG_CONFIG_HOME/vuna
printf '<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns></Root>' > "$folder/vuna.cfg"
cp "$folder/vuna.cfg" "$work/before.cfg"
seq 1 1000 | sed 's/^/2026-12-31 10:00:00 INFO line /' > "$work/app.log"
rm -f "$shot"

cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
. "$window_test_lib"
mount --bind "$folder" "$folder" && mount -o remount,bind,ro "$folder" || { echo "no mount" > "$work/grab.rc"; exit 0; }
"$vuna" "$work/app.log" > "$work/vuna.out" 2>&1 &
pid=\$!
"$grab" "$work/window.png" --title "Vuna - " --timeout 90 --settle 1500 --close
echo "window \$?" > "$work/grab.rc"
"$grab" "$shot" --title "Configuration file save error" --timeout 60 --settle 1000 --close
echo "box \$?" >> "$work/grab.rc"
wait_gone \$pid 1200
if kill -0 \$pid 2>/dev/null; then
  kill -KILL \$pid
  echo "still running" > "$work/vuna.rc"
else
  wait \$pid
  echo "exit \$?" > "$work/vuna.rc"
fi
exit 0
SESSION
chmod +x "$work/session.sh"
run_display unshare --user --map-root-user --mount "$work/session.sh" ||
    fail "xvfb-run failed"

rc=$(cat "$work/grab.rc" 2>/dev/null | tr '\n' ' ')
[ "$rc" = "window 0 box 0 " ] || { cat "$work/vuna.out" >&2; fail "grabs: $rc"; }
[ "$(cat "$work/vuna.rc")" != "still running" ] || fail "vuna did not end once the message was closed"
grep -q "the configuration was not saved to $folder/vuna.cfg" "$work/vuna.out" ||
    fail "no report on stderr: $(head -c 500 "$work/vuna.out")"
cmp -s "$folder/vuna.cfg" "$work/before.cfg" || fail "the read-only file changed"
[ -s "$shot" ] || fail "the picture $shot was not written"
echo "screenshot $shot ($(wc -c < "$shot") bytes)"
