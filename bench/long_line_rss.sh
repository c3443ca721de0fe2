#!/bin/sh
# Memory of a line much longer than the page (release build of the vlf driver): the peak
# resident size of `vlf lines` over a file whose middle line is SIZE_MIB long, and of a sparse
# file that is one line of zeros. The page is bounded, so neither may hold the line whole.
# usage: bench/long_line_rss.sh [VLF] [SIZE_MIB] [SPARSE_GIB]
# Generated files live in a temporary folder that is removed at the end.
set -eu
VLF=${1:-build/release/bin/vlf}
SIZE_MIB=${2:-768}
SPARSE_GIB=${3:-20}
[ -x "$VLF" ] || { echo "no driver at $VLF (build with -DCMAKE_BUILD_TYPE=Release)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (GNU time) for the peak resident size" >&2; exit 2; }
DIR=$(mktemp -d /tmp/vuna-bench-XXXXXX)
trap 'rm -rf "$DIR"' EXIT INT TERM
"$(dirname "$0")/load_average.sh" before

LONG=$DIR/long.log
{
    printf 'first line\nsecond line\n'
    head -c $((SIZE_MIB * 1048576)) /dev/zero | tr '\0' 'x'
    printf '\nafter the long line\nlast line\n'
} > "$LONG"
SPARSE=$DIR/sparse.log
truncate -s "${SPARSE_GIB}G" "$SPARSE"

# Runs the driver under GNU time; prints the wall time, the peak resident size and what the
# driver printed about the lines (the long one cut to its length).
measure() {
    what=$1
    shift
    /usr/bin/time -v "$VLF" "$@" > "$DIR/out" 2> "$DIR/time" || { cat "$DIR/time" >&2; exit 1; }
    rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$DIR/time")
    wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$DIR/time")
    shown=$(awk '{ printf "%s%d", (NR > 1 ? " " : ""), length($0) }' "$DIR/out")
    printf '%-34s peak RSS %7.1f MiB  wall %s  line lengths shown: %s\n' "$what" "$(echo "$rss / 1024" | bc -l)" \
        "$wall" "$shown"
}

cat "$LONG" > /dev/null  # into the page cache
printf 'file with a %d MiB line: %d bytes\n' "$SIZE_MIB" "$(stat -c %s "$LONG")"
measure "vlf lines 0 4 (long line)" lines "$LONG" 0 4
measure "vlf count (long line)" count "$LONG"
printf 'sparse file of one line of zeros: %d GiB\n' "$SPARSE_GIB"
measure "vlf lines 0 0 --estimate (sparse)" lines "$SPARSE" 0 0 --estimate
"$(dirname "$0")/load_average.sh" after
