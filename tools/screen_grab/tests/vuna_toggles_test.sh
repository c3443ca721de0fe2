#!/usr/bin/env bash
# vuna on a virtual X display with a window manager, driven by xdotool as a user types: Alt+N
# once and Alt+D twice, then the stored favourite opened from File > Favorite files, then Exit.
# The configuration then holds line numbers off and delta times on, and the favourite among the
# files open at Exit.
#   vuna_toggles_test.sh VUNA SCREEN_GRAB OUTPUT_PREFIX
set -uo pipefail
vuna=$1 grab=$2 prefix=$3
. "$(dirname "$0")/window_test_lib.sh"
make_work
need_tools xvfb-run openbox xdotool
awk 'BEGIN { for (i = 0; i < 500; i++) printf "2026-12-31 10:%02d:%02d INFO line %d\n", int(i / 60) % 60, i % 60, i }' > "$work/a.log"
cp "$work/a.log" "$work/favourite.log"
home=$work/home
use_home "$home"
printf '<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns><RecentSettings Type="28"><Favorites Type="15"><FilePath>%s</FilePath></Favorites></RecentSettings></Root>' \
    "$work/favourite.log" > "$home/config/vuna/vuna.cfg"
rm -f "${prefix}.png"
cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
. "$window_test_lib"
start_openbox "$home/openbox.out"
"$vuna" "$work/a.log" > "$home/vuna.out" 2>&1 &
pid=\$!
main=\$(wait_window "Vuna - .*" 1) || { echo "no main window" > "$home/result"; kill \$pid; exit 0; }
# Once About answers, the program is up.
key_until_window \$main "alt+h a" About > /dev/null || { echo "the program answered no key" > "$home/result"; kill \$pid; exit 0; }
xdotool key Escape
wait_window About 0
xdotool windowactivate --sync \$main 2>/dev/null
for keys in alt+n alt+d alt+d; do
    xdotool windowactivate --sync \$main 2>/dev/null
    xdotool key --clearmodifiers --delay 50 \$keys
done
# File > Favorite files > 1: the stored favourite. The keys are taken in order, so Exit comes
# after it opened; the files open at Exit show it.
xdotool key --clearmodifiers alt+f v 1
"$grab" "${prefix}.png" --screen --settle 500 --timeout 30 > /dev/null
exit_by_menu \$main \$pid || echo "vuna did not end after Exit" >> "$home/result"
echo "done" >> "$home/result"
exit 0
SESSION
# No key repeat: on a loaded machine xdotool may be held up between a press and its release long
# enough for the server to repeat the key, and each repeat is one more toggle.
run_session "$work/session.sh"
expect_done "$home/result" "$home/vuna.out"
cfg=$home/config/vuna/vuna.cfg
flat=$(tr -d '\r\n\t' < "$cfg")
printf '%s' "$flat" | grep -q "<ShowLineNumbers>0</ShowLineNumbers>" || fail "line numbers are not off: $(printf '%s' "$flat" | grep -o '<ShowLineNumbers>[^<]*')"
# Delta times are on by default: a stored value must not say off.
if printf '%s' "$flat" | grep -q "<ShowDeltaTimeStamps>0</ShowDeltaTimeStamps>"; then fail "delta times are off"; fi
printf '%s' "$flat" | grep -o "<OpenedFileView[^>]*>.*</OpenedFileView>" | grep -q "favourite.log" ||
    fail "the favourite is not among the files open at Exit: $(printf '%s' "$flat" | grep -o '<OpenedFileView.\{0,400\}')"
echo "${prefix}.png"
