#!/bin/sh
# The log view following a growing file (release build, on xvfb when there is no display): a writer
# appends lines that carry their write time at RATE MB/s for SECONDS; the test window follows and
# reports the largest and the 99th percentile lag from a line's write to its row's painting, the
# user-interface thread's CPU time and the final line count, which must equal wc -l. Runs at 100 and
# at 10 MB/s unless rates are given.
# usage: bench/views_follow.sh [VIEW_WINDOW] [SECONDS] [RATE_MB_S ...]
set -eu
VW=${1:-build/release/bin/view_window}
SECONDS_=${2:-20}
shift $(( $# > 2 ? 2 : $# ))
RATES=${*:-100 10}
HERE=$(dirname "$0")
[ -x "$VW" ] || { echo "no test window at $VW (build with -DCMAKE_BUILD_TYPE=Release)" >&2; exit 2; }
DIR=$(mktemp -d /tmp/vuna-follow-XXXXXX)
trap 'rm -rf "$DIR"' EXIT INT TERM
export XDG_CACHE_HOME=$DIR/cache XDG_RUNTIME_DIR=$DIR/run QT_ENABLE_HIGHDPI_SCALING=0
mkdir -m 700 "$XDG_RUNTIME_DIR"
# A real X server (xvfb when there is no display), as a user's window paints.
XVFB=""
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run > /dev/null; then XVFB=1; fi
[ -n "$XVFB" ] || [ -n "${DISPLAY:-}" ] && export QT_QPA_PLATFORM=xcb || export QT_QPA_PLATFORM=offscreen
for RATE in $RATES; do
  LOG=$DIR/follow-$RATE.log
  : > "$LOG"
  "$HERE/load_average.sh" "before $RATE MB/s"
  # The window opens the empty file and follows; the writer starts once it runs.
  ( sleep 2; python3 "$HERE/follow_writer.py" "$LOG" "$RATE" "$SECONDS_" > "$DIR/writer.txt" ) &
  if [ -n "$XVFB" ]; then
    xvfb-run -a -s "-screen 0 1280x800x24" "$VW" "$LOG" --size 1200x700 \
      --script "wait indexed; follow; wait ms 2000; report-lag $SECONDS_" > "$DIR/report.txt" 2> "$DIR/err.txt"
  else
    "$VW" "$LOG" --size 1200x700 --script "wait indexed; follow; wait ms 2000; report-lag $SECONDS_" \
      > "$DIR/report.txt" 2> "$DIR/err.txt"
  fi
  wait
  echo "rate $RATE MB/s for $SECONDS_ s:"
  cat "$DIR/writer.txt"
  grep -E '^(lag|ui thread cpu|lines):' "$DIR/report.txt"
  echo "wc -l: $(wc -l < "$LOG")"
  "$HERE/load_average.sh" "after $RATE MB/s"
  rm -f "$LOG"
done
