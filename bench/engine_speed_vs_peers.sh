#!/usr/bin/env bash
# The line engine through the vlf driver (release build) against the command-line tools a user
# compares it with, side by side in one run on a generated log in the page cache:
#   - vlf index vs wc -l
#   - vlf find --count of a word, of a word ignoring case and of a regex vs rg -c and grep -c
#   - vlf filter into its output file vs rg > file and grep > file
# each with the ratio to the peer, the goal of that ratio and the load average when the row was
# timed; then the exactness table: the counts of vlf find --count (matches) and of vlf match
# (lines) at 1, 2, 8 and 15 threads beside rg's and grep's, and the index on 1 to THREADS
# processors, the peak resident sizes and the first and last lines.
# Every process runs on processors 0..THREADS-1 (default 8, so that the figures leave the rest of
# the machine to others) and vlf searches with THREADS threads. Every time is the median of RUNS
# (default 3) in seconds. Every count must equal the peers' (a mismatch is reported and makes the
# script fail). With BEFORE set to another vlf (an earlier build) its times stand beside. The log
# (bench/gen_peer_log.sh, seed SEED, default 1) lives in a folder under WORKDIR (default /tmp)
# that is removed at the end.
# usage: bench/engine_speed_vs_peers.sh [VLF] [GIB]   (defaults: build/release/bin/vlf, 4)
set -eu
set -f  # the patterns below are passed as they stand
VLF=${1:-build/release/bin/vlf}
GIB=${2:-4}
RUNS=${RUNS:-3}
THREADS=${THREADS:-8}
SEED=${SEED:-1}
RG=${RG:-/usr/bin/rg}
HERE=$(dirname "$0")
[ -x "$VLF" ] || { echo "no driver at $VLF (build with -DCMAKE_BUILD_TYPE=Release)" >&2; exit 2; }
[ -x "$RG" ] || { echo "needs ripgrep at $RG" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (GNU time) for the peak resident size" >&2; exit 2; }
BEFORE=${BEFORE:-}
[ -z "$BEFORE" ] || [ -x "$BEFORE" ] || { echo "no earlier driver at $BEFORE" >&2; exit 2; }
cpus=$(nproc)
[ "$THREADS" -le "$cpus" ] || THREADS=$cpus
PIN="taskset -c 0-$((THREADS - 1))"
DIR=$(mktemp -d "${WORKDIR:-/tmp}/vuna-peers-XXXXXX")
trap 'rm -rf "$DIR"' EXIT INT TERM
LOG=$DIR/log
mismatches=0

# median COMMAND...: the median wall time of RUNS runs, the output of the last one in $DIR/out.
median() {
    local t0 t1 times=""
    for _ in $(seq "$RUNS"); do
        t0=$(date +%s%N)
        $PIN "$@" > "$DIR/out" 2> /dev/null || true
        t1=$(date +%s%N)
        times="$times $((t1 - t0))"
    done
    # shellcheck disable=SC2086
    printf '%s\n' $times | sort -n | awk '{ t[NR] = $1 } END { printf "%.3f", t[int((NR + 1) / 2)] / 1e9 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
load() { cut -d ' ' -f 1 /proc/loadavg; }
# row TASK VLF_S PEER PEER_S GOAL [BEFORE_S]: the ratio is vlf to peer; "met" when within the goal.
row() {
    local r verdict=""
    r=$(ratio "$2" "$4")
    [ "$5" = "-" ] || verdict=$(awk -v r="$r" -v g="$5" 'BEGIN { print (r <= g ? "met" : "NOT met") }')
    printf '| %-34s | %7s | %-18s | %7s | %5s | %-4s %-7s | %5s |' "$1" "$2" "$3" "$4" "$r" "$5" "$verdict" "$(load)"
    [ -z "$BEFORE" ] || printf ' %7s |' "${6:--}"
    echo
}
before() { [ -z "$BEFORE" ] || median "$BEFORE" "$@"; }
check() {  # what, got, want, whose
    if [ "$2" != "$3" ]; then
        echo "MISMATCH $1: vlf $2, $4 $3"
        mismatches=$((mismatches + 1))
    fi
}
total() { awk '$1 == "total" { print $2 }' "$DIR/out"; }

free_kb=$(df -Pk "$DIR" | awk 'NR == 2 { print $4 }')
# The log and the largest output beside it, with room to spare.
if [ "$free_kb" -lt $((GIB * 1024 * 1024 * 3 / 2)) ]; then
    echo "$GIB GiB do not fit: $DIR has $((free_kb / 1024)) MiB free" >&2
    exit 2
fi
"$HERE/gen_peer_log.sh" "$LOG" $((GIB * 1024)) "$SEED"
cat "$LOG" > /dev/null  # into the page cache
lines=$(wc -l < "$LOG")
echo "driver: $VLF${BEFORE:+, before: $BEFORE}, $("$RG" --version | head -1), $(grep --version | head -1)"
echo "log: $(awk -v b="$(stat -c %s "$LOG")" 'BEGIN { printf "%.2f", b / 1073741824 }') GiB, $lines lines," \
     "seed $SEED; processors 0-$((THREADS - 1)) of $cpus, vlf with $THREADS threads, median of $RUNS"
"$HERE/load_average.sh" before
echo
printf '| %-34s | %7s | %-18s | %7s | %5s | %-12s | %5s |' "task" "vlf s" "peer" "peer s" "ratio" "goal" "load"
[ -z "$BEFORE" ] || printf ' %7s |' "before"
echo
printf '|------------------------------------|---------|--------------------|---------|-------|--------------|-------|'
[ -z "$BEFORE" ] || printf -- '---------|'
echo

vlf_s=$(median "$VLF" index "$LOG")
check "line count" "$(awk '$1 == "lines" { print $2 }' "$DIR/out")" "$lines" "wc -l"
old_s=$(before index "$LOG")
wc_s=$(median wc -l "$LOG")
row "line index" "$vlf_s" "wc -l" "$wc_s" 0.30 "$old_s"

# What is counted: label, vlf find arguments, the peer's pattern arguments, goal against rg -c,
# goal against grep -c, grep's arguments.
COUNTS=(
    'count lines with "ERROR"|ERROR|ERROR|0.40|0.50|-c ERROR'
    'count ignoring case ("zürich")|--ignore-case zürich|-i zürich|0.30|-|-c -i zürich'
    'count a regex (status=5[0-9]{3}\b)|--regex status=5[0-9]{3}\b|status=5[0-9]{3}\b|0.60|-|-cP status=5[0-9]{3}\b'
)
for entry in "${COUNTS[@]}"; do
    IFS='|' read -r label vargs rargs rgoal ggoal gargs <<< "$entry"
    # shellcheck disable=SC2086
    vlf_s=$(median "$VLF" find "$LOG" --count --threads "$THREADS" $vargs)
    got=$(total)
    # shellcheck disable=SC2086
    old_s=$(before find "$LOG" --count --threads "$THREADS" $vargs)
    # shellcheck disable=SC2086
    rg_s=$(median "$RG" -c $rargs "$LOG")
    check "$label" "$got" "$(cat "$DIR/out")" "rg -c"
    row "$label" "$vlf_s" "rg -c" "$rg_s" "$rgoal" "$old_s"
    # shellcheck disable=SC2086
    grep_s=$(median grep $gargs "$LOG")
    check "$label" "$got" "$(cat "$DIR/out")" "grep -c"
    row "" "$vlf_s" "grep ${gargs% *}" "$grep_s" "$ggoal"
done

vlf_s=$(median "$VLF" filter "$LOG" --threads "$THREADS" ERROR)
got=$(awk '$1 == "lines:" { print $2 }' "$DIR/out")
old_s=$(before filter "$LOG" --threads "$THREADS" ERROR)
rg_s=$(median sh -c '"$0" ERROR "$1" > "$2"' "$RG" "$LOG" "$DIR/peer.out")
check "filter" "$got" "$(wc -l < "$DIR/peer.out")" "rg"
row 'filter "ERROR" into a file' "$vlf_s" "rg ERROR > f" "$rg_s" 0.50 "$old_s"
grep_s=$(median sh -c 'grep ERROR "$0" > "$1"' "$LOG" "$DIR/peer.out")
check "filter" "$got" "$(wc -l < "$DIR/peer.out")" "grep"
row "" "$vlf_s" "grep ERROR > f" "$grep_s" -
"$VLF" filter "$LOG" --threads "$THREADS" --copy "$DIR/vlf.out" ERROR > /dev/null
cmp -s "$DIR/vlf.out" "$DIR/peer.out" || check "filtered text" "differs" "same" "grep"
rm -f "$DIR/vlf.out" "$DIR/peer.out"

echo
echo "exactness: vlf find --count (matches) and vlf match (lines) beside rg and grep"
printf '| %-22s | %10s | %10s | %10s | %-40s |\n' "search" "rg matches" "rg -c" "grep -c" "vlf find --count / vlf match at 1 2 8 15 threads"
EXACT=(
    'plain|ERROR|ERROR|text|-c ERROR|'
    'ignore case|--ignore-case zürich|-i zürich|text|-c -i zürich|--nocase'
    'regex|--regex status=5[0-9]{3}\b|status=5[0-9]{3}\b|regex|-cP status=5[0-9]{3}\b|'
)
for entry in "${EXACT[@]}"; do
    IFS='|' read -r label vargs rargs mode gargs mflag <<< "$entry"
    # shellcheck disable=SC2086
    rg_matches=$($PIN "$RG" --count-matches $rargs "$LOG")
    # shellcheck disable=SC2086
    rg_lines=$($PIN "$RG" -c $rargs "$LOG")
    # shellcheck disable=SC2086
    grep_lines=$($PIN grep $gargs "$LOG")
    check "$label" "$rg_lines" "$grep_lines" "rg -c against grep -c:"
    cells=""
    pattern=${rargs#-i }
    for n in 1 2 8 15; do
        # shellcheck disable=SC2086
        found=$($PIN "$VLF" find "$LOG" --count --threads "$n" $vargs | awk '$1 == "total" { print $2 }')
        # shellcheck disable=SC2086
        matched=$($PIN "$VLF" match "$pattern" "$mode" "$LOG" --threads "$n" $mflag)
        check "$label count at $n threads" "$found" "$rg_matches" "rg --count-matches"
        check "$label lines at $n threads" "$matched" "$grep_lines" "grep -c"
        cells="$cells $found/$matched"
    done
    printf '| %-22s | %10s | %10s | %10s | %-40s |\n' "$label" "$rg_matches" "$rg_lines" "$grep_lines" "${cells# }"
done

echo
for n in 1 2 4 8 16; do
    [ "$n" -le "$THREADS" ] || continue
    idx_s=$(PIN="taskset -c 0-$((n - 1))" median "$VLF" index "$LOG")
    wc1_s=$(PIN="taskset -c 0-$((n - 1))" median wc -l "$LOG")
    echo "index on $n processors: vlf $idx_s s, wc -l $wc1_s s, ratio $(ratio "$idx_s" "$wc1_s") (load $(load))"
done
peak_mb() { /usr/bin/time -f '%M' $PIN "$@" 2>&1 > /dev/null | tail -1 | awk '{ printf "%.1f", $1 / 1024 }'; }
echo "peak memory: index $(peak_mb "$VLF" index "$LOG") MB, count $(peak_mb "$VLF" find "$LOG" --count ERROR) MB," \
     "regex count $(peak_mb "$VLF" find "$LOG" --count --regex 'status=5[0-9]{3}\b') MB," \
     "filter $(peak_mb "$VLF" filter "$LOG" ERROR) MB"
start_s=$(median "$VLF" tuning)
first_s=$(median "$VLF" lines "$LOG" 0 49)
head -50 "$LOG" | cmp -s - "$DIR/out" || check "first 50 lines" "differ" "same" "head"
last_s=$(median "$VLF" lines "$LOG" -50 -1)
tail -50 "$LOG" | cmp -s - "$DIR/out" || check "last 50 lines" "differ" "same" "tail"
echo "first 50 lines $first_s s, last 50 lines $last_s s (the driver's bare start: $start_s s)"
echo
"$HERE/load_average.sh" after
[ "$mismatches" -eq 0 ] || { echo "$mismatches counts differ from the peers'"; exit 1; }
