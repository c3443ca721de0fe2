#!/usr/bin/env bash
# The program's count and find against the engine's own driver, side by side in one run on a
# generated log in the page cache (release build): the test window opens the log, waits until its
# lines are indexed, then counts a word ("Count matches") and finds every match of it (below the
# match limit), each while a thread posts a message to the window every 2 ms. Each row gives the
# window's time from the start of the action to its status bar's count (the gap probe's span), the
# count shown, vlf match on the same file, the ratio (goal: at most 1.2), the largest and the 99th
# percentile gap between two answered messages (goal: under 50 ms) and the load average. Every
# process runs on processors 0..THREADS-1 (default 8); times are the median of RUNS (default 3).
# usage: bench/views_find_vs_vlf.sh [BIN_DIR] [GIB] [WORD]   (defaults: build/release/bin, 4, ERROR)
set -eu
BIN=${1:-build/release/bin}
GIB=${2:-4}
WORD=${3:-ERROR}
RUNS=${RUNS:-3}
THREADS=${THREADS:-8}
HERE=$(dirname "$0")
VW=$BIN/view_window
VLF=$BIN/vlf
[ -x "$VW" ] && [ -x "$VLF" ] || { echo "no view_window or vlf in $BIN (build with -DCMAKE_BUILD_TYPE=Release)" >&2; exit 2; }
PIN="taskset -c 0-$((THREADS - 1))"
DIR=$(mktemp -d "${WORKDIR:-/tmp}/vuna-viewfind-XXXXXX")
trap 'rm -rf "$DIR"' EXIT INT TERM
export XDG_CACHE_HOME=$DIR/cache XDG_CONFIG_HOME=$DIR/config XDG_RUNTIME_DIR=$DIR/run QT_ENABLE_HIGHDPI_SCALING=0
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
mkdir -p "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
LOG=$DIR/log
"$HERE/gen_peer_log.sh" "$LOG" $((GIB * 1024))
cat "$LOG" > /dev/null
echo "log: $(stat -c %s "$LOG") bytes, $(wc -l < "$LOG") lines; processors 0-$((THREADS - 1)), median of $RUNS"
"$HERE/load_average.sh" before
median() { sort -n | awk '{ t[NR] = $1 } END { printf "%.3f", t[int((NR + 1) / 2)] }'; }

# vlf match: the matching lines of the whole file.
vlf_times=""
for _ in $(seq "$RUNS"); do
    t0=$(date +%s%N)
    want=$($PIN "$VLF" match "$WORD" text "$LOG" --threads "$THREADS")
    t1=$(date +%s%N)
    vlf_times="$vlf_times $(awk -v n=$((t1 - t0)) 'BEGIN { printf "%.3f", n / 1e9 }')"
done
vlf_s=$(printf '%s\n' $vlf_times | median)
echo "vlf match $WORD: $want lines in $vlf_s s (load $(cut -d ' ' -f 1 /proc/loadavg))"
echo
printf '| %-22s | %8s | %-28s | %6s | %-10s | %-10s | %5s |\n' "action" "window s" "status bar" "ratio" "largest gap" "99th %ile" "load"
echo "|------------------------|----------|------------------------------|--------|-------------|------------|-------|"
# label, the script between "gaps start" and "gaps report", the line of the report with the count
for entry in "Count matches|count; wait count|count" "find every match|find $WORD case; wait find|find"; do
    IFS='|' read -r label action tag <<< "$entry"
    spans="" largest="" worst=""
    for _ in $(seq "$RUNS"); do
        $PIN "$VW" "$LOG" --size 1200x700 --print-status \
            --script "wait indexed; quick $WORD; gaps start; $action; gaps report" > "$DIR/report" 2> "$DIR/err" ||
            { echo "the test window failed:" >&2; tail -5 "$DIR/err" >&2; exit 1; }
        gaps=$(grep '^gaps: [0-9]' "$DIR/report" | head -1)
        spans="$spans $(sed -E 's/.* answered in ([0-9.]+) s.*/\1/' <<< "$gaps")"
        largest="$largest $(sed -E 's/.*largest ([0-9.]+) ms.*/\1/' <<< "$gaps")"
        worst="$worst $(sed -E 's/.*percentile ([0-9.]+) ms.*/\1/' <<< "$gaps")"
        shown=$(grep "^$tag " "$DIR/report" | tail -1 | sed -E "s/^$tag //")
    done
    span=$(printf '%s\n' $spans | median)
    printf '| %-22s | %8s | %-28s | %6s | %8s ms | %7s ms | %5s |\n' "$label" "$span" "$shown" \
        "$(awk -v a="$span" -v b="$vlf_s" 'BEGIN { printf "%.2f", a / b }')" \
        "$(printf '%s\n' $largest | sort -n | tail -1)" "$(printf '%s\n' $worst | median)" "$(cut -d ' ' -f 1 /proc/loadavg)"
done
echo
"$HERE/load_average.sh" after
