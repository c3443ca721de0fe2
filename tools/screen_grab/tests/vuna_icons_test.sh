#!/usr/bin/env bash
# vuna's pictures on a virtual X display, with a file open: in the light scheme, in the dark one,
# and with the icon-theme folders pointed at an empty folder, where the program still starts and
# shows the layer's own drawings. The pictures stay for people to look at; no run writes into the
# icon folders or the caches of the user.
#   vuna_icons_test.sh VUNA SCREEN_GRAB OUTPUT_PREFIX
set -uo pipefail
vuna=$1 grab=$2 prefix=$3
. "$(dirname "$0")/window_test_lib.sh"
make_work
awk 'BEGIN { for (i = 0; i < 20000; i++) printf "2026-12-31 10:%02d:%02d.%03d %s [worker-%d] request %d handled\n", int(i / 60) % 60, i % 60, i % 1000, i % 17 ? "INFO " : "ERROR", i % 8, i }' > "$work/server.log"

# run NAME DARK [XDG_DATA_DIRS]: one session; the picture goes to PREFIX_NAME.png.
run() {
    local name=$1 dark=$2 data=${3:-}
    local home=$work/$name
    use_home "$home"
    printf '<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns><AllowDarkMode>%s</AllowDarkMode></Root>' \
        "$dark" > "$home/config/vuna/vuna.cfg"
    local shot=${prefix}_$name.png
    rm -f "$shot"
    cat > "$work/session.sh" <<SESSION
#!/usr/bin/env bash
. "$window_test_lib"
export XDG_DATA_HOME=$home/data
${data:+export XDG_DATA_DIRS=$data}
"$vuna" "$work/server.log" > "$home/vuna.out" 2>&1 &
pid=\$!
"$grab" "$shot" --title "Vuna - " --timeout 90 --settle 2500 --close
echo "grab \$?" > "$home/grab.rc"
if wait_gone \$pid 1200; then wait \$pid; echo "exit \$?" > "$home/vuna.rc"; else kill -KILL \$pid; echo "still running" > "$home/vuna.rc"; fi
exit 0
SESSION
    chmod +x "$work/session.sh"
    run_display "$work/session.sh" || fail "$name: xvfb-run failed"
    [ "$(cat "$home/grab.rc" 2>/dev/null)" = "grab 0" ] || { cat "$home/vuna.out" >&2; fail "$name: no picture of the window"; }
    [ "$(cat "$home/vuna.rc")" = "exit 0" ] || { cat "$home/vuna.out" >&2; fail "$name: vuna did not end with 0: $(cat "$home/vuna.rc")"; }
    [ "$(wc -c < "$shot")" -gt 20000 ] || fail "$name: the picture holds almost nothing"
    # Nothing of an icon theme or an icon cache in the user's folders.
    local written
    written=$(find "$home" -path "$home/data/mime" -prune -o \( -iname '*icon*' -o -name '*.kcache' \) -print)
    [ -z "$written" ] || fail "$name: the program wrote $written"
    echo "$name: $shot"
}

run light 0
run dark 1
mkdir -p "$work/no-themes"
run no-theme 0 "$work/no-themes"
[ -z "$(ls -A "$work/no-themes")" ] || fail "the empty theme folder got $(ls -A "$work/no-themes")"
