#!/usr/bin/env bash
# vuna on a virtual X display with a window manager, driven by xdotool as a user types: Alt+N
# once and Alt+D twice, then the stored favourite opened from File > Favorite files, then Exit.
# The configuration then holds line numbers off and delta times on, and the favourite among the
# files open at Exit.
#   vuna_toggles_test.sh VUNA SCREEN_GRAB OUTPUT_PREFIX
set -uo pipefail
vuna=$1 grab=$2 prefix=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in xvfb-run openbox xdotool; do
    command -v "$tool" > /dev/null || fail "$tool is not installed (scripts/packages.txt)"
done
awk 'BEGIN { for (i = 0; i < 500; i++) printf "2026-12-31 10:%02d:%02d INFO line %d\n", int(i / 60) % 60, i % 60, i }' > "$work/a.log"
cp "$work/a.log" "$work/favourite.log"
home=$work/home
mkdir -p "$home/config/vuna" "$home/run"
chmod 700 "$home/run"
printf '<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns><RecentSettings Type="28"><Favorites Type="15"><FilePath>%s</FilePath></Favorites></RecentSettings></Root>' \
    "$work/favourite.log" > "$home/config/vuna/vuna.cfg"
rm -f "${prefix}.png"
cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache XDG_RUNTIME_DIR=$home/run
export QT_QPA_PLATFORM=xcb
openbox > "$home/openbox.out" 2>&1 &
"$vuna" "$work/a.log" > "$home/vuna.out" 2>&1 &
pid=\$!
# Waits until a mapped window whose title matches exists; at most 30 s.
wait_window() {
    for _ in \$(seq 300); do
        found=\$(xdotool search --onlyvisible --name "\$1" 2>/dev/null | head -1)
        [ -n "\$found" ] && { echo "\$found"; return 0; }
        sleep 0.1
    done
    return 1
}
main=\$(wait_window "^Vuna - ") || { echo "no main window" > "$home/result"; kill \$pid; exit 0; }
# A key typed while the program still starts up may go unanswered: once About answers, it is up.
for _ in \$(seq 10); do
    xdotool windowactivate --sync \$main 2>/dev/null
    xdotool key --clearmodifiers alt+h a
    if about=\$(timeout 5 bash -c "\$(declare -f wait_window); wait_window '^About\\\$'"); then break; fi
done
[ -n "\${about:-}" ] || { echo "the program answered no key" > "$home/result"; kill \$pid; exit 0; }
xdotool key Escape
for _ in \$(seq 300); do [ -z "\$(xdotool search --onlyvisible --name '^About\$' 2>/dev/null)" ] && break; sleep 0.1; done
xdotool windowactivate --sync \$main 2>/dev/null
for keys in alt+n alt+d alt+d; do
    xdotool windowactivate --sync \$main 2>/dev/null
    xdotool key --clearmodifiers --delay 50 \$keys
done
# File > Favorite files > 1: the stored favourite. The keys are taken in order, so Exit comes
# after it opened; the files open at Exit show it.
xdotool key --clearmodifiers alt+f v 1
"$grab" "${prefix}.png" --screen --settle 500 --timeout 30 > /dev/null
xdotool windowactivate --sync \$main 2>/dev/null
xdotool key --clearmodifiers alt+f x
for _ in \$(seq 300); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
if kill -0 \$pid 2>/dev/null; then kill -KILL \$pid; echo "vuna did not end after Exit" >> "$home/result"; fi
echo "done" >> "$home/result"
exit 0
SESSION
chmod +x "$work/session.sh"
# No key repeat: on a loaded machine xdotool may be held up between a press and its release long
# enough for the server to repeat the key, and each repeat is one more toggle.
xvfb-run -a -s "-screen 0 1280x800x24 -ardelay 60000" "$work/session.sh" || fail "xvfb-run failed"
result=$(cat "$home/result" 2>/dev/null)
[ "$result" = "done" ] || { cat "$home/vuna.out" >&2; fail "$result"; }
cfg=$home/config/vuna/vuna.cfg
flat=$(tr -d '\r\n\t' < "$cfg")
printf '%s' "$flat" | grep -q "<ShowLineNumbers>0</ShowLineNumbers>" || fail "line numbers are not off: $(printf '%s' "$flat" | grep -o '<ShowLineNumbers>[^<]*')"
# Delta times are on by default: a stored value must not say off.
if printf '%s' "$flat" | grep -q "<ShowDeltaTimeStamps>0</ShowDeltaTimeStamps>"; then fail "delta times are off"; fi
printf '%s' "$flat" | grep -o "<OpenedFileView[^>]*>.*</OpenedFileView>" | grep -q "favourite.log" ||
    fail "the favourite is not among the files open at Exit: $(printf '%s' "$flat" | grep -o '<OpenedFileView.\{0,400\}')"
echo "${prefix}.png"
