#!/usr/bin/env bash
# The program's find dialog driven by keys on a virtual X display (xvfb-run, openbox, xdotool),
# beside the engine's own driver, in one run on a generated log in the page cache (release build).
# The test window opens the log with the match limit of the configuration raised to LIMIT
# (default 10,000,000), waits until its lines are indexed and opens vuna's find dialog with the
# word; from outside, "Match case" is ticked by its access key, then "Count matches" (Alt+O) or
# OK (Return) is pressed while a thread posts a message to the window every 2 ms. Each row gives
# the time from the key press (taken before xdotool sends it) to the status bar's count, the time
# from the dialog's close to that count, the status bar, the ratio of the first to vlf match of
# the same word on the same file (goal: at most 1.2), the largest and the 99th percentile gap between two answered messages
# (goal: under 50 ms) and the load average. The last rows find FREQUENT (default "="), which
# is on every line, with the limit raised and then with LOW_LIMIT (default 1,000,000): a find stores
# one match a line, so on a log of fewer lines than LIMIT only the lower limit is hit, and then its
# status and the find's report say so.
# Every process runs on processors 0..THREADS-1 (default 8); times are the median of RUNS (3).
# usage: bench/views_find_dialog_keys.sh [BIN_DIR] [GIB] [WORD] [FREQUENT]
#        (defaults: build/release/bin, 4, INFO, =)
set -eu
BIN=$(cd "${1:-build/release/bin}" && pwd)
GIB=${2:-4}
WORD=${3:-INFO}
FREQUENT=${4:-=}
RUNS=${RUNS:-3}
THREADS=${THREADS:-8}
LIMIT=${LIMIT:-10000000}
# The limit of the last row: the configuration's default, below the lines FREQUENT is on.
LOW_LIMIT=${LOW_LIMIT:-1000000}
HERE=$(cd "$(dirname "$0")" && pwd)
VW=$BIN/view_window
VLF=$BIN/vlf
[ -x "$VW" ] && [ -x "$VLF" ] || { echo "no view_window or vlf in $BIN (build with -DCMAKE_BUILD_TYPE=Release)" >&2; exit 2; }
for tool in xvfb-run openbox xdotool; do
    command -v "$tool" > /dev/null || { echo "$tool is not installed (scripts/packages.txt)" >&2; exit 2; }
done
PIN="taskset -c 0-$((THREADS - 1))"
DIR=$(mktemp -d "${WORKDIR:-/tmp}/vuna-dialogfind-XXXXXX")
trap 'rm -rf "$DIR"' EXIT INT TERM
export QT_ENABLE_HIGHDPI_SCALING=0 QT_QPA_PLATFORM=xcb
LOG=$DIR/log
"$HERE/gen_peer_log.sh" "$LOG" $((GIB * 1024))
cat "$LOG" > /dev/null
for limit in "$LIMIT" "$LOW_LIMIT"; do
    printf '<Root Type="6"><MaxFindmarks>%d</MaxFindmarks></Root>' "$limit" > "$DIR/limit$limit.cfg"
done
echo "log: $(stat -c %s "$LOG") bytes, $(wc -l < "$LOG") lines; processors 0-$((THREADS - 1)), median of $RUNS; match limit $LIMIT"
"$HERE/load_average.sh" before
median() { sort -n | awk '{ t[NR] = $1 } END { printf "%.3f", t[int((NR + 1) / 2)] }'; }
vlf_s() { cat "$DIR/vlf-$(printf '%s' "$1" | od -An -tx1 | tr -d ' \n')"; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }

# vlf match: the matching lines of the whole file, letter case as typed; "vlf_s WORD" after it.
for word in "$WORD" "$FREQUENT"; do
    vlf_times=""
    for _ in $(seq "$RUNS"); do
        t0=$(date +%s%N)
        want=$($PIN "$VLF" match "$word" text "$LOG" --threads "$THREADS")
        t1=$(date +%s%N)
        vlf_times="$vlf_times $(awk -v n=$((t1 - t0)) 'BEGIN { printf "%.3f", n / 1e9 }')"
    done
    printf '%s\n' $vlf_times | median > "$DIR/vlf-$(printf '%s' "$word" | od -An -tx1 | tr -d ' \n')"
    echo "vlf match \"$word\": $want lines in $(vlf_s "$word") s (load $(cut -d ' ' -f 1 /proc/loadavg))"
done

# One session on the virtual display: for each run the window, the dialog's keys and the report.
# Arguments: the word, the closing key, what the script waits for; prints one report per run.
cat > "$DIR/session.sh" << 'SESSION'
#!/usr/bin/env bash
set -u
dir=$1 word=$2 key=$3 wait=$4 runs=$5 limit=$6
openbox > "$dir/openbox.out" 2>&1 &
for run in $(seq "$runs"); do
    home=$dir/home$run
    mkdir -p "$home/config" "$home/cache" && mkdir -m 700 "$home/run"
    XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache XDG_RUNTIME_DIR=$home/run \
        timeout 900 $PIN "$VW" "$LOG" --config "$dir/limit$limit.cfg" --size 1200x700 --print-status \
        --script "answer msgbox=NO; wait indexed; quick $word; gaps start; find-dialog; wait $wait; clock; gaps report; matches" \
        > "$dir/report$run" 2> "$dir/err$run" &
    pid=$!
    dialog=""
    for _ in $(seq 6000); do
        dialog=$(xdotool search --onlyvisible --name '^Find$' 2> /dev/null | head -1)
        [ -n "$dialog" ] && break
        kill -0 $pid 2> /dev/null || break
        sleep 0.05
    done
    if [ -z "$dialog" ]; then echo "no find dialog" > "$dir/key$run"; kill $pid 2> /dev/null; wait $pid; continue; fi
    xdotool windowactivate --sync "$dialog" 2> /dev/null
    # One xdotool for both keys: the clock is read just before the closing key, not before a
    # process start.
    xdotool key --clearmodifiers alt+c sleep 0.5 exec --sync --args 3 /bin/sh -c "date +%s.%N > $dir/key$run" \
        key --clearmodifiers "$key"
    wait $pid
    echo "exit $?" >> "$dir/key$run"
done
SESSION
chmod +x "$DIR/session.sh"
export PIN VW LOG

echo
printf '| %-24s | %7s | %9s | %-34s | %6s | %-11s | %-10s | %5s |\n' "action" "key s" "close s" "status bar" "ratio" "largest gap" "99th %ile" "load"
echo "|--------------------------|---------|-----------|------------------------------------|--------|-------------|------------|-------|"
# label, word, closing key, what to wait for, runs, match limit
for entry in "Count matches $WORD|$WORD|alt+o|count|$RUNS|$LIMIT" "find every $WORD|$WORD|Return|find|$RUNS|$LIMIT" \
    "find every \"$FREQUENT\"|$FREQUENT|Return|find|$RUNS|$LIMIT" \
    "find \"$FREQUENT\", limit $LOW_LIMIT|$FREQUENT|Return|find|1|$LOW_LIMIT"; do
    IFS='|' read -r label word key wait runs limit <<< "$entry"
    rm -rf "$DIR"/home* "$DIR"/report* "$DIR"/key* "$DIR"/err*
    xvfb-run -a -s "-screen 0 1280x800x24 -ardelay 60000" "$DIR/session.sh" "$DIR" "$word" "$key" "$wait" "$runs" "$limit" ||
        { echo "xvfb-run failed" >&2; exit 1; }
    keys="" closes="" largest="" worst="" shown=""
    for run in $(seq "$runs"); do
        grep -q '^exit 0$' "$DIR/key$run" ||
            { echo "$label: the window failed: $(cat "$DIR/key$run")" >&2; tail -5 "$DIR/err$run" >&2; exit 1; }
        pressed=$(head -1 "$DIR/key$run")
        closed=$(sed -nE 's/^find-dialog (ok|count) at ([0-9.]+)$/\2/p' "$DIR/report$run")
        shownAt=$(sed -nE 's/^clock ([0-9.]+)$/\1/p' "$DIR/report$run")
        [ -n "$closed" ] && [ -n "$shownAt" ] || { echo "$label: no close or clock in the report" >&2; exit 1; }
        keys="$keys $(seconds "$pressed" "$shownAt")"
        closes="$closes $(seconds "$closed" "$shownAt")"
        gaps=$(grep '^gaps: [0-9]' "$DIR/report$run" | head -1)
        largest="$largest $(sed -E 's/.*largest ([0-9.]+) ms.*/\1/' <<< "$gaps")"
        worst="$worst $(sed -E 's/.*percentile ([0-9.]+) ms.*/\1/' <<< "$gaps")"
        shown=$(grep -E "^$wait (C:|I:)" "$DIR/report$run" | tail -1 | sed -E "s/^$wait //")
        grep '^find-dialog expression\|^find info\|^matches ' "$DIR/report$run" | sed "s/^/    $label, run $run: /" > "$DIR/info$run"
    done
    key_s=$(printf '%s\n' $keys | median)
    printf '| %-24s | %7s | %9s | %-34s | %6s | %8s ms | %7s ms | %5s |\n' "$label" "$key_s" \
        "$(printf '%s\n' $closes | median)" "$shown" \
        "$(awk -v a="$key_s" -v b="$(vlf_s "$word")" 'BEGIN { printf "%.2f", a / b }')" \
        "$(printf '%s\n' $largest | sort -n | tail -1)" "$(printf '%s\n' $worst | median)" "$(cut -d ' ' -f 1 /proc/loadavg)"
    cat "$DIR"/info* >> "$DIR/details"
    rm -f "$DIR"/info*
done
echo
echo "What the dialog asked and how each find ended:"
cat "$DIR/details"
"$HERE/load_average.sh" after
