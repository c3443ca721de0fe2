#!/usr/bin/env bash
# Two builds of the line engine side by side on one generated log in the page cache, with wc -l
# and grep -c as the yardstick: indexing, line count, find (count) and filter, each the best of
# RUNS wall times. The load average is printed first, since the machine may be shared.
# usage: bench/engine_before_after.sh VLF_BEFORE VLF_AFTER [SIZE_MB] [RUNS]
set -eu
BEFORE=$1
AFTER=$2
SIZE_MB=${3:-512}
RUNS=${4:-3}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vuna-before-after-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
"$(dirname "$0")/gen_log.sh" "$WORK/log" "$SIZE_MB"
LOG=$WORK/log
bytes=$(stat -c %s "$LOG")
cat "$LOG" > /dev/null
echo "file: $((bytes / 1024 / 1024)) MiB, $(nproc) processors, load average: $(cut -d' ' -f1-3 /proc/loadavg)"
best() {  # label, command... (prints the result of the command, the best wall time and GB/s)
    local label=$1 result best=
    shift
    for _ in $(seq "$RUNS"); do
        local start end
        start=$(date +%s.%N)
        result=$("$@")
        end=$(date +%s.%N)
        best=$(awk -v s="$start" -v e="$end" -v b="$best" 'BEGIN { t = e - s; if (b == "" || t < b) b = t; print b }')
    done
    awk -v l="$label" -v r="$result" -v t="$best" -v b="$bytes" \
        'BEGIN { printf "%-44s %10s %7.3f s %6.2f GB/s\n", l, r, t, b / t / 1e9 }'
}
vlf_index() { "$1" index "$LOG" 2> /dev/null | awk '$1 == "lines" { print $2 }'; }
vlf_count_lines() { "$1" count "$LOG" | awk 'NF { last = $NF } END { print last }'; }
vlf_find() { local v=$1; shift; "$v" find "$LOG" --count "$@" | awk '$1 == "total" { print $2 }'; }
vlf_filter() { local v=$1; shift; "$v" filter "$LOG" "$@" | awk '$1 == "lines:" { print $2 }'; }
grep_into() { grep "$@" "$LOG" > "$WORK/out" || true; wc -l < "$WORK/out"; }
for build in before after; do
    v=$BEFORE; [ $build = after ] && v=$AFTER
    best "$build: vlf index" vlf_index "$v"
    best "$build: vlf count" vlf_count_lines "$v"
done
best "wc -l" sh -c "wc -l < '$LOG'"
for build in before after; do
    v=$BEFORE; [ $build = after ] && v=$AFTER
    best "$build: vlf find --count ERROR" vlf_find "$v" ERROR
    best "$build: vlf find --count --ignore-case error" vlf_find "$v" --ignore-case error
    best "$build: vlf find --count --regex" vlf_find "$v" --regex 'id=[0-9]+7 user9[0-9][0-9] '
done
best "grep -c -F ERROR" grep -c -F ERROR "$LOG"
best "grep -c -F -i error" grep -c -F -i error "$LOG"
best "grep -c -E" grep -c -E 'id=[0-9]+7 user9[0-9][0-9] ' "$LOG"
for build in before after; do
    v=$BEFORE; [ $build = after ] && v=$AFTER
    best "$build: vlf filter ERROR (output file)" vlf_filter "$v" ERROR
    best "$build: vlf filter --regex (output file)" vlf_filter "$v" --regex 'took [0-9]{4} ms'
done
best "grep -F ERROR > file" grep_into -F ERROR
best "grep -E > file" grep_into -E 'took [0-9]{4} ms'
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
