#!/usr/bin/env bash
# Side by side on one generated log: vlf match (the engine's plain-text search and regex
# adapter) against grep -c and rg -c, in GB/s of wall time, the file already in the page cache.
# usage: bench/match_vs_grep.sh VLF [SIZE_MB]
set -eu
VLF=$1
SIZE_MB=${2:-512}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vuna-match-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
"$(dirname "$0")/load_average.sh" before
"$(dirname "$0")/gen_log.sh" "$WORK/log" "$SIZE_MB"
bytes=$(stat -c %s "$WORK/log")
cat "$WORK/log" > /dev/null
run() {  # label, command...
    local start end count
    start=$(date +%s.%N)
    count=$("${@:2}")
    end=$(date +%s.%N)
    awk -v l="$1" -v c="$count" -v s="$start" -v e="$end" -v b="$bytes" \
        'BEGIN { printf "%-34s %8s lines %7.3f s %6.2f GB/s\n", l, c, e - s, b / (e - s) / 1e9 }'
}
have_rg=0; command -v rg > /dev/null && have_rg=1
echo "file: $((bytes / 1024 / 1024)) MiB"
for entry in "text|ERROR" "text-nocase|error" "regex|id=[0-9]+7 user9[0-9][0-9] " "regex-nocase|error.*took"; do
    kind=${entry%%|*}; pat=${entry#*|}
    case $kind in
        text) run "vlf text '$pat'" "$VLF" match "$pat" text "$WORK/log"
              run "vlf text, 8 threads" "$VLF" match "$pat" text "$WORK/log" --threads 8
              run "grep -c -F" grep -c -F "$pat" "$WORK/log"
              [ $have_rg = 1 ] && run "rg -c -F" rg -c -F "$pat" "$WORK/log" ;;
        text-nocase) run "vlf text --nocase '$pat'" "$VLF" match "$pat" text "$WORK/log" --nocase
              run "vlf text --nocase, 8 threads" "$VLF" match "$pat" text "$WORK/log" --nocase --threads 8
              run "grep -c -F -i" grep -c -F -i "$pat" "$WORK/log"
              [ $have_rg = 1 ] && run "rg -c -F -i" rg -c -F -i "$pat" "$WORK/log" ;;
        regex) run "vlf regex '$pat'" "$VLF" match "$pat" regex "$WORK/log"
              run "vlf regex, 8 threads" "$VLF" match "$pat" regex "$WORK/log" --threads 8
              run "grep -c -E" grep -c -E "$pat" "$WORK/log"
              [ $have_rg = 1 ] && run "rg -c" rg -c "$pat" "$WORK/log" ;;
        regex-nocase) run "vlf regex --nocase '$pat'" "$VLF" match "$pat" regex "$WORK/log" --nocase
              run "vlf regex --nocase, 8 threads" "$VLF" match "$pat" regex "$WORK/log" --nocase --threads 8
              run "grep -c -E -i" grep -c -E -i "$pat" "$WORK/log"
              [ $have_rg = 1 ] && run "rg -c -i" rg -c -i "$pat" "$WORK/log" ;;
    esac
done
"$(dirname "$0")/load_average.sh" after
