#!/usr/bin/env bash
# A pattern that backtracks without end once it may run over line ends, (\w+\s?)*Z, counted over
# a generated log (no 'Z' in it) by the line engine's count and by grep -cP (and rg -cP where it
# is installed), side by side in one run, the file already in the page cache; the ratio to grep
# is the figure to watch (target: within 3x).
# usage: bench/runaway_regex_vs_grep.sh VLF [SIZE_MB]
set -eu
VLF=$1
SIZE_MB=${2:-256}
PATTERN='(\w+\s?)*Z'
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vuna-runaway-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
"$(dirname "$0")/load_average.sh" before
"$(dirname "$0")/gen_log.sh" "$WORK/log" "$SIZE_MB"
bytes=$(stat -c %s "$WORK/log")
cat "$WORK/log" > /dev/null
seconds() {  # command... : prints "count seconds"
    local start end count
    start=$(date +%s.%N)
    count=$("$@")
    end=$(date +%s.%N)
    echo "$count $(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }')"
}
vlf_count() {  # the count, and the lines cut short
    "$VLF" find "$WORK/log" --regex --count "$PATTERN" |
        awk '$1 == "total" { t = $2 } $1 == "cut" { c = $2 } END { print t "/cut=" c }'
}
grep_count() { grep -cP "$PATTERN" "$WORK/log" || true; }
rg_count() { rg -cP "$PATTERN" "$WORK/log" || echo 0; }
echo "file: $((bytes / 1024 / 1024)) MiB, $(nproc) processors, pattern $PATTERN"
read -r vc vs <<< "$(seconds vlf_count)"
read -r gc gs <<< "$(seconds grep_count)"
printf '%-30s %14s %8.3f s\n' "vlf find --regex --count" "$vc" "$vs"
printf '%-30s %14s %8.3f s\n' "grep -cP" "$gc" "$gs"
if command -v rg > /dev/null; then
    read -r rc rs <<< "$(seconds rg_count)"
    printf '%-30s %14s %8.3f s\n' "rg -cP" "$rc" "$rs"
fi
awk -v v="$vs" -v g="$gs" \
    'BEGIN { r = v / (g > 0 ? g : 0.001); printf "vlf / grep: %.2fx (%s)\n", r, r <= 3 ? "within 3x" : "over 3x" }'
"$(dirname "$0")/load_average.sh" after
