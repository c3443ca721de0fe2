#!/usr/bin/env bash
# The find-files walk against find -name, and its content search against grep -rlF, over one
# generated tree, cold (file pages dropped where the kernel allows; folder entries stay cached,
# which needs root to drop) and warm. vlf ends a search on its 200 ms tick, so its times are
# rounded up to the next tick; the status line's own time is shown beside them.
# usage: bench/findfiles_vs_find.sh VLF [FILES] [FOLDERS]
set -eu
VLF=$1
FILES=${2:-200000}
FOLDERS=${3:-2000}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vuna-ff-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
"$(dirname "$0")/load_average.sh" before
T=$WORK/tree
# FOLDERS folders in two levels, FILES small files; every 20000th holds the text.
awk -v files="$FILES" -v folders="$FOLDERS" -v root="$T" 'BEGIN {
    for (d = 0; d < folders; d++) system("mkdir -p " root "/d" int(d / 50) "/s" d);
    for (i = 0; i < files; i++) {
        d = i % folders; name = root "/d" int(d / 50) "/s" d "/f" i (i % 4 == 0 ? ".log" : ".txt");
        printf "%s line %d %s\n", "some text", i, (i % 20000 == 7 ? "needle" : "plain") > name; close(name) } }'

# Drops the pages of every file of the tree (posix_fadvise, no privileges), not the whole cache of
# a machine that others use.
drop_cache() {
    sync
    python3 -c 'import os, sys
for d, _, names in os.walk(sys.argv[1]):
    for n in names:
        fd = os.open(os.path.join(d, n), os.O_RDONLY)
        os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
        os.close(fd)' "$T"
}

# label, then the command; prints seconds and the number of lines it printed.
run() {
    local label=$1 start end
    shift
    start=$(date +%s.%N)
    "$@" > "$WORK/out"
    end=$(date +%s.%N)
    local took
    took=$(grep '^status' "$WORK/out" | sed -n 's/.* took \([0-9.]*\) seconds/\1/p')
    printf '%-34s %8.3f s  %7d lines  %s\n' "$label" "$(echo "$end - $start" | bc)" \
        "$(grep -c -v '^status\|^button' "$WORK/out")" "${took:+(status: $took s)}"
}

echo "tree: $FILES files in $FOLDERS folders"
for state in cold warm; do
    [ $state == cold ] && drop_cache
    run "vlf walk *.log, $state" "$VLF" findfiles --folders "$T" --mask "*.log"
    [ $state == cold ] && drop_cache
    run "find -name *.log, $state" find "$T" -name '*.log'
    [ $state == cold ] && drop_cache
    run "vlf content needle, $state" "$VLF" findfiles --folders "$T" --mask "*.*" --content needle
    [ $state == cold ] && drop_cache
    run "grep -rlF needle, $state" grep -rlF needle "$T"
done
"$(dirname "$0")/load_average.sh" after
