#!/usr/bin/env bash
# Side by side on one generated log in the page cache: the line engine's find (count) and filter
# pass through a whole VirtualLineFile against grep -c and grep into a file (and rg where it is
# installed), in seconds and GB/s of wall time.
# usage: bench/find_filter_vs_grep.sh VLF [SIZE_MB]
set -eu
VLF=$1
SIZE_MB=${2:-512}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vuna-find-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
"$(dirname "$0")/load_average.sh" before
"$(dirname "$0")/gen_log.sh" "$WORK/log" "$SIZE_MB"
bytes=$(stat -c %s "$WORK/log")
cat "$WORK/log" > /dev/null
run() {  # label, command... (the command prints the count)
    local start end count
    start=$(date +%s.%N)
    count=$("${@:2}")
    end=$(date +%s.%N)
    awk -v l="$1" -v c="$count" -v s="$start" -v e="$end" -v b="$bytes" \
        'BEGIN { printf "%-40s %9s %7.3f s %6.2f GB/s\n", l, c, e - s, b / (e - s) / 1e9 }'
}
vlf_count() { "$VLF" find "$WORK/log" --count "$@" | awk '$1 == "total" { print $2 }'; }
vlf_filter() { "$VLF" filter "$WORK/log" "$@" | awk '$1 == "lines:" { print $2 }'; }
grep_into() { grep "$@" "$WORK/log" > "$WORK/out" || true; wc -l < "$WORK/out"; }
rg_into() { rg "$@" "$WORK/log" > "$WORK/out" || true; wc -l < "$WORK/out"; }
have_rg=0; command -v rg > /dev/null && have_rg=1
echo "file: $((bytes / 1024 / 1024)) MiB, $(nproc) processors"
run "vlf find --count ERROR" vlf_count ERROR
run "grep -c -F ERROR" grep -c -F ERROR "$WORK/log"
[ $have_rg = 1 ] && run "rg -c -F ERROR" rg -c -F ERROR "$WORK/log"
run "vlf find --count --ignore-case error" vlf_count --ignore-case error
run "grep -c -F -i error" grep -c -F -i error "$WORK/log"
run "vlf find --count --regex" vlf_count --regex 'id=[0-9]+7 user9[0-9][0-9] '
run "grep -c -E" grep -c -E 'id=[0-9]+7 user9[0-9][0-9] ' "$WORK/log"
[ $have_rg = 1 ] && run "rg -c" rg -c 'id=[0-9]+7 user9[0-9][0-9] ' "$WORK/log"
run "vlf filter ERROR (output file)" vlf_filter ERROR
run "grep -F ERROR > file" grep_into -F ERROR
[ $have_rg = 1 ] && run "rg -F ERROR > file" rg_into -F ERROR
run "vlf filter --regex (output file)" vlf_filter --regex 'took [0-9]{4} ms'
run "grep -E > file" grep_into -E 'took [0-9]{4} ms'
[ $have_rg = 1 ] && run "rg > file" rg_into 'took [0-9]{4} ms'
"$(dirname "$0")/load_average.sh" after
