#!/usr/bin/env bash
# vuna on a virtual X display with a read-only configuration folder: when its window is closed the
# settings cannot be saved, and a message box naming the file says so before vuna ends. The
# picture of that box stays for people to look at.
#   save_error_screenshot_test.sh VUNA SCREEN_GRAB OUTPUT.png
set -uo pipefail
vuna=$1 grab=$2 shot=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Read-only for every user, root included: a read-only bind mount in a mount namespace of its own.
if ! unshare --user --map-root-user --mount true 2> /dev/null; then
    echo "skipped: no user and mount namespaces here"
    exit 77
fi

export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_CACHE_HOME=$work/home/cache XDG_RUNTIME_DIR=$work/run
export QT_QPA_PLATFORM=xcb
folder=$XDG_CONFIG_HOME/vuna
mkdir -p "$folder" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns></Root>' > "$folder/vuna.cfg"
cp "$folder/vuna.cfg" "$work/before.cfg"
seq 1 1000 | sed 's/^/2026-12-31 10:00:00 INFO line /' > "$work/app.log"
rm -f "$shot"

cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
mount --bind "$folder" "$folder" && mount -o remount,bind,ro "$folder" || { echo "no mount" > "$work/grab.rc"; exit 0; }
"$vuna" "$work/app.log" > "$work/vuna.out" 2>&1 &
pid=\$!
"$grab" "$work/window.png" --title "Vuna - " --timeout 90 --settle 1500 --close
echo "window \$?" > "$work/grab.rc"
"$grab" "$shot" --title "Configuration file save error" --timeout 60 --settle 1000 --close
echo "box \$?" >> "$work/grab.rc"
for _ in \$(seq 1200); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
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
xvfb-run -a -s "-screen 0 1280x800x24 -ardelay 60000" unshare --user --map-root-user --mount "$work/session.sh" ||
    fail "xvfb-run failed"

rc=$(cat "$work/grab.rc" 2>/dev/null | tr '\n' ' ')
[ "$rc" = "window 0 box 0 " ] || { cat "$work/vuna.out" >&2; fail "grabs: $rc"; }
[ "$(cat "$work/vuna.rc")" != "still running" ] || fail "vuna did not end once the message was closed"
grep -q "the configuration was not saved to $folder/vuna.cfg" "$work/vuna.out" ||
    fail "no report on stderr: $(head -c 500 "$work/vuna.out")"
cmp -s "$folder/vuna.cfg" "$work/before.cfg" || fail "the read-only file changed"
[ -s "$shot" ] || fail "the picture $shot was not written"
echo "screenshot $shot ($(wc -c < "$shot") bytes)"
