#!/usr/bin/env bash
# vuna on a virtual X display with a window manager, driven by xdotool as a new user types: M
# shows "Wait for key....", which closes by itself when its countdown has run out; M again, and
# then an unbound key, each close the dialog well before its countdown would. The picture of the
# waiting dialog stays for people to look at.
#   vuna_wait_key_test.sh VUNA SCREEN_GRAB OUTPUT
set -uo pipefail
vuna=$1 grab=$2 out=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in xvfb-run openbox xdotool; do
    command -v "$tool" > /dev/null || fail "$tool is not installed (scripts/packages.txt)"
done
printf 'line %d\n' $(seq 200) > "$work/a.log"
home=$work/home
mkdir -p "$home/config/vuna" "$home/run"
chmod 700 "$home/run"
printf '<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns></Root>' > "$home/config/vuna/vuna.cfg"
rm -f "$out"
cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache XDG_RUNTIME_DIR=$home/run
export QT_QPA_PLATFORM=xcb
openbox > "$home/openbox.out" 2>&1 &
"$vuna" "$work/a.log" > "$home/vuna.out" 2>&1 &
pid=\$!
# Waits until a mapped window of this title exists (1) or none does (0); at most TENTHS tenths.
wait_window() {
    for _ in \$(seq \${3:-300}); do
        found=\$(xdotool search --onlyvisible --name "^\$1\\\$" 2>/dev/null | head -1)
        if [ "\$2" = 1 ] && [ -n "\$found" ]; then echo "\$found"; return 0; fi
        if [ "\$2" = 0 ] && [ -z "\$found" ]; then return 0; fi
        sleep 0.1
    done
    return 1
}
title='Wait for key\.\.\.\.'
# M until the dialog shows (a key typed while the program still starts up may go unanswered).
open() {
    for _ in 1 2 3 4 5; do
        xdotool windowactivate --sync \$main 2>/dev/null
        xdotool key --clearmodifiers m
        if wait_window "\$title" 1 100 > /dev/null; then return 0; fi
    done
    echo "M opened no wait-key dialog" >> "$home/result"
    return 1
}
main=\$(wait_window "Vuna - .*" 1) || { echo "no main window" > "$home/result"; kill \$pid; exit 0; }
if open; then
    "$grab" "$out" --title "Wait for key...." --screen --settle 300 --timeout 30 > /dev/null
    wait_window "\$title" 0 || echo "the dialog did not close by itself" >> "$home/result"
fi
# A taken key closes the dialog at once; the bound is under the five seconds of the countdown.
for key in m j; do
    if open; then
        xdotool key --clearmodifiers \$key
        wait_window "\$title" 0 40 || echo "\$key did not close the dialog" >> "$home/result"
    fi
done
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
[ -s "$out" ] || fail "no picture $out"
echo "$out"
