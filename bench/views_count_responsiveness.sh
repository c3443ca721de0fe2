#!/bin/sh
# The log view keeps answering while it counts matches in a large file (release build): the test
# window opens a generated log of SIZE_MB MiB (1 GiB unless told), waits until its lines are
# indexed, then counts a quick-highlight text while a thread posts a message to the window every
# 2 ms; it reports the largest and the 99th percentile gap between two answered messages (target:
# under 100 ms), the count's duration and its result beside grep's, and the load average. The window
# runs ROUNDS times (5 unless told), one count each.
# usage: bench/views_count_responsiveness.sh [VIEW_WINDOW] [SIZE_MB] [TEXT] [ROUNDS]
set -eu
VW=${1:-build/release/bin/view_window}
SIZE_MB=${2:-1024}
TEXT=${3:-ERROR}
ROUNDS=${4:-5}
HERE=$(dirname "$0")
[ -x "$VW" ] || { echo "no test window at $VW (build with -DCMAKE_BUILD_TYPE=Release)" >&2; exit 2; }
DIR=$(mktemp -d /tmp/vuna-count-XXXXXX)
trap 'rm -rf "$DIR"' EXIT INT TERM
export XDG_CACHE_HOME=$DIR/cache XDG_RUNTIME_DIR=$DIR/run QT_ENABLE_HIGHDPI_SCALING=0
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
LOG=$DIR/count.log
"$HERE/gen_log.sh" "$LOG" "$SIZE_MB"
echo "file: $(wc -c < "$LOG") bytes, $(wc -l < "$LOG") lines"
"$HERE/load_average.sh" "before"
for ROUND in $(seq "$ROUNDS"); do
  START=$(date +%s.%N)
  "$VW" "$LOG" --size 1200x700 --print-status \
    --script "wait indexed; quick $TEXT; gaps start; count; wait count; gaps report" > "$DIR/report.txt" 2> "$DIR/err.txt" \
    || { echo "the test window failed:" >&2; tail -5 "$DIR/err.txt" >&2; exit 1; }
  END=$(date +%s.%N)
  echo "round $ROUND: window run (open, index, count) $(echo "$END - $START" | bc) s"
  grep -E '^(gaps:|count )' "$DIR/report.txt" | sed 's/^/  /'
done
echo "grep -o -F $TEXT | wc -l: $(grep -o -F "$TEXT" "$LOG" | wc -l)"
"$HERE/load_average.sh" "after"
