#!/usr/bin/env bash
# vuna on a virtual X display with openbox, its keys typed by xdotool: Ctrl+D duplicates the view,
# Ctrl+Tab in a view activates the other view, and Ctrl+Y moves the second view to the time of the
# first. What the program did is read from the configuration it saves when it is closed; the
# pictures stay in the output folder for people to look at.
#   vuna_view_commands_test.sh VUNA SCREEN_GRAB OUTPUT_FOLDER
set -uo pipefail
vuna=$1 grab=$2 shots=$3
for tool in xvfb-run openbox xdotool xprop; do
    command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
. "$(dirname "$0")/window_test_lib.sh"
make_work
mkdir -p "$shots"

# The first log has a line every 2 s from 10:00:00, the second one every second.
awk 'BEGIN { for (i = 0; i < 100; i++) { s = 2 * i; printf "2026-12-31 10:%02d:%02d INFO first %d\n", int(s / 60), s % 60, i } }' > "$work/first.log"
awk 'BEGIN { for (i = 0; i < 400; i++) printf "2026-12-31 10:%02d:%02d INFO second %d\n", int(i / 60), i % 60, i }' > "$work/second.log"

# One run of the program on the files, the keys typed in between. Each step waits for a state:
# "ready" opens the window list (Ctrl+W, only with a view) and closes it again, so every key typed
# before it has been handled once the list was seen; as a key of the list it lets a move end before
# the next key reads it.
cat > "$work/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -u
work=$1 vuna=$2 grab=$3 shot=$4 keys=$5; shift 5
until_true() { for _ in $(seq 600); do "$@" && return 0; sleep 0.1; done; echo "timed out: $*" >> "$work/steps"; return 1; }
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 | grep -q .; }
no_window_named() { ! window_named "$1"; }
# The window manager, started again should it end before it took the display.
wm=
wm_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    if [ -z "$wm" ] || ! kill -0 "$wm" 2>/dev/null; then
        openbox >> "$work/openbox.out" 2>&1 &
        wm=$!
    fi
    return 1
}
# Ctrl+W again until the list shows: a key typed before the start-up has opened the files finds no
# view. A second list is never opened while one is there.
list_opened() { xdotool key ctrl+w; window_named '^Windows$'; }
ready() {
    until_true list_opened || return 1
    xdotool search --onlyvisible --name '^Windows$' | head -1 | xargs xdotool windowactivate --sync
    xdotool key Escape
    until_true no_window_named '^Windows$' || return 1
    xdotool windowactivate --sync "$win"
}
until_true wm_running || exit 0
"$vuna" "$@" > "$work/vuna.out" 2>&1 &
pid=$!
until_true window_named '^Vuna - ' || { kill $pid; exit 0; }
win=$(xdotool search --onlyvisible --name '^Vuna - ' | head -1)
ready || { kill $pid; exit 0; }
for key in $keys; do
    case $key in
        click) xdotool mousemove --window "$win" 400 260 click 1 ;;
        ready) ready || { kill $pid; exit 0; } ;;
        *) xdotool key "$key" ;;
    esac
done
ready
"$grab" "$shot" --title "Vuna - " --timeout 60 --close >> "$work/steps" 2>&1
for _ in $(seq 1200); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then kill -KILL $pid; echo "still running" >> "$work/steps"; fi
exit 0
SESSION
chmod +x "$work/session.sh"

# run NAME KEYS FILES...: the program on the files from a fresh configuration; its saved
# configuration is left in $work/NAME.cfg.
run() {
    local name=$1 keys=$2; shift 2
    use_home "$work/$name"
    printf '<Root Type="6"><AutoDetectTimePatterns>0</AutoDetectTimePatterns><DateTimePattern>YYYY-MM-DD hh:mm:ss</DateTimePattern></Root>' \
        > "$XDG_CONFIG_HOME/vuna/vuna.cfg"
    : > "$work/steps"
    run_display "$work/session.sh" "$work" "$vuna" "$grab" "$shots/$name.png" "$keys" "$@" \
        || fail "$name: xvfb-run failed"
    if grep -q "timed out\|still running" "$work/steps"; then
        cat "$work/steps" "$work/vuna.out" >&2
        fail "$name: $(grep "timed out\|still running" "$work/steps" | head -1)"
    fi
    grep -q "^screenshot " "$work/steps" || fail "$name: no picture: $(cat "$work/steps")"
    cp "$XDG_CONFIG_HOME/vuna/vuna.cfg" "$work/$name.cfg"
}

# The files the closed program had open, one a line, and the current line stored for a file.
opened_files() {
    tr -d '\r\n\t' < "$1" | grep -o '<OpenedFileView Type="41"><FilePath>[^<]*' | sed 's/.*<FilePath>//'
}
current_line() {
    tr -d '\r\n\t' < "$1" | grep -o "<RecentFileSetting Type=\"15\"><FilePath>$2</FilePath><CurrentLine>[^<]*" |
        head -1 | sed 's/.*://'
}

run duplicate "click ready ctrl+d" "$work/first.log"
expect=$(printf '%s\n%s' "$work/first.log" "$work/first.log")
[ "$(opened_files "$work/duplicate.cfg")" = "$expect" ] ||
    fail "Ctrl+D: the open views were: $(opened_files "$work/duplicate.cfg" | tr '\n' ' ')"

# The second file opens last and is active: Ctrl+Tab goes to the first, Ctrl+End takes it to its last
# line (10:03:18) and Ctrl+Y moves the second view to its line of that time; the picture shows the
# second view again.
run synchronize "click ready ctrl+Tab ready ctrl+End ready ctrl+y ready ctrl+Tab" "$work/first.log" "$work/second.log"
[ "$(current_line "$work/synchronize.cfg" "$work/first.log")" = 99 ] ||
    fail "Ctrl+Tab then Ctrl+End: the first view is at line $(current_line "$work/synchronize.cfg" "$work/first.log")"
[ "$(current_line "$work/synchronize.cfg" "$work/second.log")" = 198 ] ||
    fail "Ctrl+Y: the second view is at line $(current_line "$work/synchronize.cfg" "$work/second.log")"
echo "pictures: $shots/duplicate.png $shots/synchronize.png"
