#!/usr/bin/env bash
# vuna on a virtual X display with a window manager, driven by xdotool as a new user types: M
# shows "Wait for key....", which closes by itself when its countdown has run out; M again, and
# then an unbound key, each close the dialog well before its countdown would. The picture of the
# waiting dialog stays for people to look at.
#   vuna_wait_key_test.sh VUNA SCREEN_GRAB OUTPUT
set -uo pipefail
vuna=$1 grab=$2 out=$3
. "$(dirname "$0")/window_test_lib.sh"
make_work
need_tools xvfb-run openbox xdotool
printf 'line %d\n' $(seq 200) > "$work/a.log"
home=$work/home
use_home "$home"
printf '<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns></Root>' > "$home/config/vuna/vuna.cfg"
rm -f "$out"
cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
. "$window_test_lib"
start_openbox "$home/openbox.out"
"$vuna" "$work/a.log" > "$home/vuna.out" 2>&1 &
pid=\$!
title='Wait for key\.\.\.\.'
# M until the dialog shows (a key typed while the program still starts up may go unanswered).
open() {
    key_until_window \$main m "\$title" > /dev/null && return 0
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
exit_by_menu \$main \$pid || echo "vuna did not end after Exit" >> "$home/result"
echo "done" >> "$home/result"
exit 0
SESSION
run_session "$work/session.sh"
expect_done "$home/result" "$home/vuna.out"
[ -s "$out" ] || fail "no picture $out"
echo "$out"
