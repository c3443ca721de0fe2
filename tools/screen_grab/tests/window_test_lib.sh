# Shared by the window tests. A test script sources it for its folder, home and display; the
# session script it writes sources it again ("$window_test_lib") inside the display for the waits.
# shellcheck shell=bash

# shellcheck disable=SC2034 # read by the session scripts
window_test_lib=$(readlink -f "${BASH_SOURCE[0]}")

fail() { echo "FAIL: $*" >&2; exit 1; }

# The test's own folder $work, removed at the end unless KEEP is set.
make_work() {
    work=$(mktemp -d)
    [ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
}

# need_tools TOOL...: fails naming the first one that is not installed.
need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" > /dev/null || fail "$tool is not installed (scripts/packages.txt)"
    done
}

# use_home DIR [RUN]: the program's home, configuration and cache under DIR, its runtime folder RUN
# (DIR/run), on the X display.
use_home() {
    local home=$1 run=${2:-$1/run}
    export HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache XDG_RUNTIME_DIR=$run
    export QT_QPA_PLATFORM=xcb
    mkdir -p "$XDG_CONFIG_HOME/vuna" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
}

# xvfb-run's arguments for a virtual display of its own. Keys repeat only after a minute, so a
# loaded machine never types a held key twice.
display_args=(-a -s "-screen 0 1280x800x24 -ardelay 60000")

# run_display SCRIPT [ARG...]: the session script on that display.
run_display() { xvfb-run "${display_args[@]}" "$@"; }

# run_session SCRIPT [ARG...]: the session script, made runnable, on a display of its own.
run_session() {
    chmod +x "$1"
    run_display "$@" || fail "xvfb-run failed"
}

# expect_done RESULT LOG [WHAT]: the session wrote "done" into the file RESULT; else the test fails
# with what it wrote there, after the program's output LOG.
expect_done() {
    local result
    result=$(cat "$1" 2>/dev/null)
    [ "$result" = "done" ] || { cat "$2" >&2; fail "${3:+$3: }$result"; }
}

# Inside the display.

# start_openbox LOG: the window manager, for focus and keys as a desktop gives them.
start_openbox() { openbox > "$1" 2>&1 & }

# wait_window TITLE 1|0 [TENTHS]: waits until a mapped window whose whole title matches TITLE exists
# (prints its id) or none does (0); at most TENTHS tenths of a second (30 s).
wait_window() {
    local found
    for _ in $(seq "${3:-300}"); do
        found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
        if [ "$2" = 1 ] && [ -n "$found" ]; then echo "$found"; return 0; fi
        if [ "$2" = 0 ] && [ -z "$found" ]; then return 0; fi
        sleep 0.1
    done
    return 1
}

# key_until_window WINDOW KEYS TITLE [AFTER]: types KEYS into WINDOW until a window TITLE shows
# (prints its id). A key typed while the program still starts up may go unanswered: it is typed
# again, five times at the most, 10 s each, after the keys AFTER close what a try opened instead.
# shellcheck disable=SC2086 # KEYS and AFTER are lists of keys
key_until_window() {
    local found
    for _ in 1 2 3 4 5; do
        xdotool windowactivate --sync "$1" 2>/dev/null
        xdotool key --clearmodifiers $2
        if found=$(wait_window "$3" 1 100); then echo "$found"; return 0; fi
        [ -z "${4:-}" ] || xdotool key $4
    done
    return 1
}

# wait_gone PID [TENTHS]: waits until the process has ended; at most TENTHS tenths of a second
# (30 s).
wait_gone() {
    for _ in $(seq "${2:-300}"); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

# exit_status PID [TENTHS]: waits until the program has ended (killed after TENTHS tenths of a
# second, 30 s) and prints "exit CODE".
exit_status() {
    wait_gone "$1" "${2:-300}" || kill -KILL "$1" 2>/dev/null
    wait "$1"
    echo "exit $?"
}

# exit_by_menu WINDOW PID: File > Exit typed into WINDOW, then waits until the program has ended;
# killed after 30 s, and 1 returned.
exit_by_menu() {
    xdotool windowactivate --sync "$1" 2>/dev/null
    xdotool key --clearmodifiers alt+f x
    wait_gone "$2" || { kill -KILL "$2"; return 1; }
}
