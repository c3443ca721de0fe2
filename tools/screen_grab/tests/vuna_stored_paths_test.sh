#!/usr/bin/env bash
# The open dialog's folder memory across a run, as a new user meets it: "StoredOpenPaths" holds two
# folders below the home folder and one below the root; after a start and a close of the main
# window the list holds one folder per source, the later home folder, in the order of the sources.
#   vuna_stored_paths_test.sh VUNA SCREEN_GRAB OUTPUT.png
set -uo pipefail
vuna=$1 grab=$2 shot=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in xvfb-run openbox; do
    command -v "$tool" > /dev/null || fail "$tool is not installed (scripts/packages.txt)"
done

export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_CACHE_HOME=$work/home/cache XDG_RUNTIME_DIR=$work/run
export QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_CONFIG_HOME/vuna" "$XDG_RUNTIME_DIR" "$HOME/logs/a" "$HOME/logs/b"
chmod 700 "$XDG_RUNTIME_DIR"
cfg=$XDG_CONFIG_HOME/vuna/vuna.cfg
printf '<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns><RecentSettings Type="28">%s%s%s</RecentSettings></Root>' \
    "<StoredOpenPaths>$HOME/logs/a</StoredOpenPaths>" "<StoredOpenPaths>/etc/xdg</StoredOpenPaths>" \
    "<StoredOpenPaths>$HOME/logs/b</StoredOpenPaths>" > "$cfg"
rm -f "$shot"

cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
openbox > "$work/openbox.out" 2>&1 &
"$vuna" > "$work/vuna.out" 2>&1 &
pid=\$!
"$grab" "$shot" --title "Vuna" --timeout 60 --settle 500 --close > /dev/null
for _ in \$(seq 1200); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
kill -KILL \$pid 2>/dev/null
wait \$pid
echo "exit \$?" > "$work/result"
exit 0
SESSION
chmod +x "$work/session.sh"
xvfb-run -a -s "-screen 0 1280x800x24 -ardelay 60000" "$work/session.sh" || fail "xvfb-run failed"

grep -qx "exit 0" "$work/result" 2>/dev/null || { cat "$work/vuna.out" >&2; fail "vuna did not end well: $(cat "$work/result" 2>/dev/null)"; }
stored=$(grep -o '<StoredOpenPaths>[^<]*</StoredOpenPaths>' "$cfg" | sed 's/<[^>]*>//g')
expected=$(printf '%s\n' /etc/xdg "$HOME/logs/b")
[ "$stored" = "$expected" ] || fail "stored open paths after the run:
$stored
expected:
$expected"
echo "stored open paths: one per source, in source order"
