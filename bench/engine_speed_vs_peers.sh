#!/usr/bin/env bash
# The line engine through the vlf driver (release build) against the command-line tools a user
# compares it with, side by side in one run on generated logs in the page cache (SIZES in GiB):
#   - vlf index vs wc -l (target: ratio at most 1.0), and both under taskset on 1, 2, 4, 8 and
#     all processors
#   - vlf find --count of a word, of the same word ignoring case and of a regex vs
#     rg --count-matches and grep -c (targets: at most 1.5x rg, ahead of grep)
#   - vlf filter into its output file vs grep > file and rg > file (same targets)
#   - peak resident size of indexing and of counting (targets: under 64 MB and 128 MB), and the
#     first and last 50 lines through the driver beside the driver's bare start
# Every time is the best of RUNS (default 3) in seconds; every count must equal grep's (a
# mismatch is reported and makes the script fail). With BEFORE set to another vlf (an earlier
# build), its times stand beside in the same run. Sizes that do not fit the free space of /tmp
# are left out. Generated files live in a temporary folder that is removed at the end.
# usage: bench/engine_speed_vs_peers.sh [VLF] [SIZES...]   (defaults: build/release/bin/vlf, 1 4)
set -eu
set -f  # the patterns below are passed as they stand
VLF=${1:-build/release/bin/vlf}
shift $(($# > 0 ? 1 : 0))
SIZES=${*:-1 4}
RUNS=${RUNS:-3}
RG=${RG:-/usr/bin/rg}
HERE=$(dirname "$0")
[ -x "$VLF" ] || { echo "no driver at $VLF (build with -DCMAKE_BUILD_TYPE=Release)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (GNU time) for the peak resident size" >&2; exit 2; }
have_rg=0; [ -x "$RG" ] && have_rg=1
BEFORE=${BEFORE:-}
[ -z "$BEFORE" ] || [ -x "$BEFORE" ] || { echo "no earlier driver at $BEFORE" >&2; exit 2; }
DIR=$(mktemp -d /tmp/vuna-peers-XXXXXX)
trap 'rm -rf "$DIR"' EXIT INT TERM
mismatches=0

# best COMMAND...: the best wall time of RUNS runs, the output of the last one in $DIR/out.
best() {
    local b="" t0 t1 t
    for _ in $(seq "$RUNS"); do
        t0=$(date +%s%N)
        "$@" > "$DIR/out" 2> /dev/null || true
        t1=$(date +%s%N)
        t=$((t1 - t0))
        if [ -z "$b" ] || [ "$t" -lt "$b" ]; then b=$t; fi
    done
    awk -v n="$b" 'BEGIN { printf "%.3f", n / 1e9 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
# row TASK VLF_S PEER_S [BEFORE_S]: the ratio is vlf to peer.
row() {
    if [ -n "$BEFORE" ]; then
        printf '%-34s %9s %9s %9s %7s\n' "$1" "${4:--}" "$2" "$3" "$(ratio "$2" "$3")"
    else
        printf '%-34s %9s %9s %7s\n' "$1" "$2" "$3" "$(ratio "$2" "$3")"
    fi
}
# before ARGS...: the earlier driver's best time, empty without one.
before() { [ -z "$BEFORE" ] || best "$BEFORE" "$@"; }
peak_mb() { /usr/bin/time -f '%M' "$@" 2>&1 > /dev/null | tail -1 | awk '{ printf "%.1f", $1 / 1024 }'; }
check() {  # what, got, want
    if [ "$2" != "$3" ]; then
        echo "MISMATCH $1: vlf $2, grep $3"
        mismatches=$((mismatches + 1))
    fi
}

# What a count is compared on: label, vlf find arguments, rg arguments, grep arguments.
COUNTS=(
    "word|--count ERROR|--count-matches ERROR|-c ERROR"
    "word ignoring case|--count --ignore-case error|--count-matches -i error|-c -i error"
    "regex|--count --regex ERROR.*id=[0-9]{4}|--count-matches ERROR.*id=[0-9]{4}|-c -E ERROR.*id=[0-9]{4}"
)

"$HERE/load_average.sh" before
echo "driver: $VLF${BEFORE:+, before: $BEFORE}, rg: $([ $have_rg = 1 ] && "$RG" --version | head -1 || echo none), runs: $RUNS"
"$HERE/gen_log.sh" "$DIR/part" 256
for gib in $SIZES; do
    free_kb=$(df -Pk /tmp | awk 'NR == 2 { print $4 }')
    # The log and the largest output beside it, with room to spare.
    if [ "$free_kb" -lt $((gib * 1024 * 1024 * 2)) ]; then
        echo "== $gib GiB: left out, /tmp has $((free_kb / 1024)) MiB free"
        continue
    fi
    LOG=$DIR/log
    rm -f "$LOG"
    for _ in $(seq $((gib * 4))); do cat "$DIR/part"; done > "$LOG"
    cat "$LOG" > /dev/null  # into the page cache
    echo
    echo "== $(awk -v b="$(stat -c %s "$LOG")" 'BEGIN { printf "%.2f", b / 1073741824 }') GiB, $(wc -l < "$LOG") lines"
    "$HERE/load_average.sh" "at $gib GiB"
    if [ -n "$BEFORE" ]; then
        printf '%-34s %9s %9s %9s %7s\n' "task" "before s" "vlf s" "peer s" "ratio"
    else
        printf '%-34s %9s %9s %7s\n' "task" "vlf s" "peer s" "ratio"
    fi

    wc_s=$(best wc -l "$LOG")
    want=$(awk '{ print $1 }' "$DIR/out")
    lines=$want
    old_s=$(before index "$LOG")
    vlf_s=$(best "$VLF" index "$LOG")
    check "line count" "$(awk '$1 == "lines" { print $2 }' "$DIR/out")" "$want"
    row "index vs wc -l" "$vlf_s" "$wc_s" "$old_s"

    for entry in "${COUNTS[@]}"; do
        IFS='|' read -r label vargs rargs gargs <<< "$entry"
        # shellcheck disable=SC2086
        grep_s=$(best grep $gargs "$LOG")
        want=$(cat "$DIR/out")
        # shellcheck disable=SC2086
        old_s=$(before find "$LOG" $vargs)
        # shellcheck disable=SC2086
        vlf_s=$(best "$VLF" find "$LOG" $vargs)
        check "$label" "$(awk '$1 == "total" { print $2 }' "$DIR/out")" "$want"
        if [ $have_rg = 1 ]; then
            # shellcheck disable=SC2086
            rg_s=$(best "$RG" $rargs "$LOG")
            check "$label (rg)" "$(cat "$DIR/out")" "$want"
            row "count $label vs rg" "$vlf_s" "$rg_s" "$old_s"
        fi
        row "count $label vs grep" "$vlf_s" "$grep_s" "$old_s"
    done

    grep_s=$(best sh -c 'grep ERROR "$1" > "$2"' sh "$LOG" "$DIR/grep.out")
    want=$(wc -l < "$DIR/grep.out")
    rm -f "$DIR/grep.out"
    old_s=$(before filter "$LOG" ERROR)
    vlf_s=$(best "$VLF" filter "$LOG" ERROR)
    check "filter" "$(awk '$1 == "lines:" { print $2 }' "$DIR/out")" "$want"
    if [ $have_rg = 1 ]; then
        rg_s=$(best sh -c '"$0" ERROR "$1" > "$2"' "$RG" "$LOG" "$DIR/rg.out")
        rm -f "$DIR/rg.out"
        row "filter into a file vs rg > file" "$vlf_s" "$rg_s" "$old_s"
    fi
    row "filter into a file vs grep > file" "$vlf_s" "$grep_s" "$old_s"

    cpus=$(nproc)
    for n in 1 2 4 8 "$cpus"; do
        [ "$n" -le "$cpus" ] || continue
        wc_s=$(best taskset -c "0-$((n - 1))" wc -l "$LOG")
        old_s=""
        [ -z "$BEFORE" ] || old_s=$(best taskset -c "0-$((n - 1))" "$BEFORE" index "$LOG")
        vlf_s=$(best taskset -c "0-$((n - 1))" "$VLF" index "$LOG")
        row "index on $n processors vs wc -l" "$vlf_s" "$wc_s" "$old_s"
    done

    echo "peak memory: index $(peak_mb "$VLF" index "$LOG") MB, count $(peak_mb "$VLF" find "$LOG" --count ERROR) MB," \
         "count ignoring case $(peak_mb "$VLF" find "$LOG" --count --ignore-case error) MB," \
         "regex count $(peak_mb "$VLF" find "$LOG" --count --regex 'ERROR.*id=[0-9]{4}') MB"
    start_s=$(best "$VLF" tuning)
    first_s=$(best "$VLF" lines "$LOG" 0 49)
    head -50 "$LOG" | cmp -s - "$DIR/out" || check "first 50 lines" "differ" "same"
    last_s=$(best "$VLF" lines "$LOG" -50 -1)
    tail -50 "$LOG" | cmp -s - "$DIR/out" || check "last 50 lines" "differ" "same"
    echo "first 50 lines $first_s s, last 50 lines $last_s s (the driver's bare start: $start_s s)"
    if [ -n "$BEFORE" ]; then
        # The earlier driver has no numbers from the end: it is given the exact ones.
        echo "before: first 50 lines $(before lines "$LOG" 0 49) s," \
             "last 50 lines $(before lines "$LOG" $((lines - 50)) $((lines - 1))) s"
    fi
    rm -f "$LOG"
done
echo
"$HERE/load_average.sh" after
[ "$mismatches" -eq 0 ] || { echo "$mismatches counts differ from grep's"; exit 1; }
