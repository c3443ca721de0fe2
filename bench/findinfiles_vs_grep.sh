#!/usr/bin/env bash
# Find in files against rg -c -F and grep -c -F over the same generated files (plain text, one rare
# and one frequent word), cold (each file's pages dropped from the cache, where the kernel allows)
# and warm, with the most threads each process ran at once.
# usage: bench/findinfiles_vs_grep.sh VLF [FILES] [SIZE_MB]
set -eu
VLF=$1
FILES=${2:-24}
SIZE_MB=${3:-100}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vuna-fif-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
"$(dirname "$0")/load_average.sh" before
awk -v limit=$((SIZE_MB * 1024 * 1024)) 'BEGIN { srand(5);
    while (n < limit) { i++; s = sprintf("%d some plain words %s and more text %d\n", i,
        (i % 200000 == 0 ? "needle" : (i % 3 == 0 ? "frequent" : "other")), int(rand() * 100000));
        printf "%s", s; n += length(s) } }' > "$WORK/f0.txt"
for i in $(seq 1 $((FILES - 1))); do cp "$WORK/f0.txt" "$WORK/f$i.txt"; done
ls "$WORK"/f*.txt > "$WORK/list"
bytes=$(cat "$WORK"/f*.txt | wc -c)

# Drops the pages of every file (posix_fadvise through dd, after a sync, needs no privileges), not
# the whole cache of a machine that others use.
drop_cache() { sync; for f in "$WORK"/f*.txt; do dd if="$f" iflag=nocache count=0 status=none; done; }
cold_note="per-file page drop (dd iflag=nocache)"
cat "$WORK"/f*.txt > /dev/null
drop_cache
if command -v fincore > /dev/null && [ "$(fincore --noheadings --output RES "$WORK/f0.txt" | tr -d ' ')" != "0B" ]; then
    cold_note="the cache could not be dropped: the cold rows are warm"
fi

# label, then the command; prints seconds, GB/s, the total it counted and the peak thread count.
run() {
    local label=$1 start end peak=0 threads
    shift
    start=$(date +%s.%N)
    "$@" > "$WORK/out" &
    local pid=$!
    while kill -0 $pid 2> /dev/null; do
        threads=$(awk '/^Threads:/ { print $2 }' /proc/$pid/status 2> /dev/null || echo 0)
        [ "${threads:-0}" -gt "$peak" ] && peak=$threads
        sleep 0.02
    done
    wait $pid || true
    end=$(date +%s.%N)
    awk -v l="$label" -v s="$start" -v e="$end" -v b="$bytes" -v p="$peak" -v c="$(total "$label")" \
        'BEGIN { printf "%-42s %8.3f s %6.2f GB/s  total %9s  threads %3d\n", l, e - s, b / (e - s) / 1e9, c, p }'
}
# The sum of the per-file counts of the last run.
total() {
    case $1 in
    vlf*) awk -F'\t' '$1 == "finished" { sub("matches=", "", $4); print $4 }' "$WORK/out" ;;
    *) awk -F: '{ s += $NF } END { print s + 0 }' "$WORK/out" ;;
    esac
}

have_rg=0; command -v rg > /dev/null && have_rg=1
echo "$FILES files of $SIZE_MB MiB, $(nproc) processors; cold: $cold_note"
[ $have_rg = 1 ] || echo "rg is not installed: its rows are left out"
for word in needle frequent; do
    for state in cold warm; do
        for tool in vlf vlfcount grep rg; do
            [ $tool == rg ] && [ $have_rg = 0 ] && continue
            [ $state == cold ] && drop_cache
            [ $state == warm ] && cat "$WORK"/f*.txt > /dev/null
            case $tool in
            vlf) run "vlf findinfiles $word ($state)" "$VLF" findinfiles --files "$WORK/list" --case \
                --max 1000000000 $word ;;
            vlfcount) run "vlf findinfiles --count $word ($state)" "$VLF" findinfiles --files "$WORK/list" \
                --case --count $word ;;
            grep) run "grep -c -F $word ($state)" grep -c -F $word $(cat "$WORK/list") ;;
            rg) run "rg -c -F $word ($state)" rg -c -F $word $(cat "$WORK/list") ;;
            esac
        done
    done
done
"$(dirname "$0")/load_average.sh" after
