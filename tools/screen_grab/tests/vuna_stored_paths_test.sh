#!/usr/bin/env bash
# The open dialog's folder memory across a run, as a new user meets it: "StoredOpenPaths" holds two
# folders below the home folder and one below the root; after a start and a close of the main
# window the list holds one folder per source, the later home folder, in the order of the sources.
#   vuna_stored_paths_test.sh VUNA SCREEN_GRAB OUTPUT.png
set -uo pipefail
vuna=$1 grab=$2 shot=$3
. "$(dirname "$0")/window_test_lib.sh"
make_work
need_tools xvfb-run openbox

use_home "$work/home" "$work/run"
mkdir -p "$HOME/logs/a" "$HOME/logs/b"
cfg=$XDG_CONFIG_HOME/vuna/vuna.cfg
printf '<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns><RecentSettings Type="28">%s%s%s</RecentSettings></Root>' \
    "<StoredOpenPaths>$HOME/logs/a</StoredOpenPaths>" "<StoredOpenPaths>/etc/xdg</StoredOpenPaths>" \
    "<StoredOpenPaths>$HOME/logs/b</StoredOpenPaths>" > "$cfg"
rm -f "$shot"

cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
. "$window_test_lib"
start_openbox "$work/openbox.out"
"$vuna" > "$work/vuna.out" 2>&1 &
pid=\$!
"$grab" "$shot" --title "Vuna" --timeout 60 --settle 500 --close > /dev/null
exit_status \$pid 1200 > "$work/result"
exit 0
SESSION
run_session "$work/session.sh"

grep -qx "exit 0" "$work/result" 2>/dev/null || { cat "$work/vuna.out" >&2; fail "vuna did not end well: $(cat "$work/result" 2>/dev/null)"; }
stored=$(grep -o '<StoredOpenPaths>[^<]*</StoredOpenPaths>' "$cfg" | sed 's/<[^>]*>//g')
expected=$(printf '%s\n' /etc/xdg "$HOME/logs/b")
[ "$stored" = "$expected" ] || fail "stored open paths after the run:
$stored
expected:
$expected"
echo "stored open paths: one per source, in source order"
