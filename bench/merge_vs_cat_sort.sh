#!/usr/bin/env bash
# Merge and concatenation through the vlf driver (release build), side by side in one run with
# cat (concatenate) and GNU sort -m -s keyed on the stamp (merge), on the same pre-sorted inputs.
# usage: bench/merge_vs_cat_sort.sh [VLF] [TOTAL_MB] [COUNTS...]   (defaults: 256 MB; 2 8 24 64)
set -eu
VLF=${1:-build/release/bin/vlf}
TOTAL_MB=${2:-256}
shift 2 2>/dev/null || shift $#
COUNTS=${*:-2 8 24 64}
[ -x "$VLF" ] || { echo "no driver at $VLF (build with -DCMAKE_BUILD_TYPE=Release)" >&2; exit 2; }
DIR=$(mktemp -d /tmp/vuna-merge-bench-XXXXXX)
trap 'rm -rf "$DIR"' EXIT INT TERM
"$(dirname "$0")/load_average.sh" before
P='YYYY-MM-DD hh:mm:ss.lll'

seconds() { # command...: the best wall time of three runs, in seconds
  local t0 t1 t best=""
  for _ in 1 2 3; do
    t0=$(date +%s.%N); "$@" >/dev/null 2>&1; t1=$(date +%s.%N)
    t=$(echo "$t1 - $t0" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
  done
  echo "$best"
}

printf '%-7s %-12s %10s %10s %8s\n' inputs kind vlf_MB/s other_MB/s ratio
for n in $COUNTS; do
  rm -f "$DIR"/in_*.log
  # Each input sorted by its stamps, the inputs interleaved in time; stack lines every 50 entries.
  python3 - "$DIR" "$n" "$TOTAL_MB" <<'PY'
import sys
d, n, total = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]) << 20
per = total // n
for k in range(n):
    out, size, i = [], 0, 0
    while size < per:
        ms = i * n * 7 + k * 3
        line = "2026-12-31 %02d:%02d:%02d.%03d INFO input-%d request %d took %d ms\n" % (
            ms // 3600000 % 24, ms // 60000 % 60, ms // 1000 % 60, ms % 1000, k, i, i % 977)
        if i % 50 == 0:
            line += "\tat Worker.run(Worker.java:%d)\n" % (i % 300)
        out.append(line)
        size += len(line)
        i += 1
    with open("%s/in_%03d.log" % (d, k), "w") as f:
        f.write("".join(out))
PY
  bytes=$(cat "$DIR"/in_*.log | wc -c)
  cat "$DIR"/in_*.log >/dev/null  # into the page cache
  mb=$(echo "$bytes / 1048576" | bc -l)
  t_cat=$(seconds sh -c "cat $DIR/in_*.log > $DIR/cat.out")
  t_vcat=$(seconds "$VLF" merge --out "$DIR/vcat.out" --concat "$DIR"/in_*.log)
  cmp -s "$DIR/cat.out" "$DIR/vcat.out" || echo "concatenation differs from cat" >&2
  # sort cannot keep stack lines with their entry; it only sets the pace for merging sorted text.
  t_sort=$(seconds sh -c "LC_ALL=C sort -m -s -k1,2 $DIR/in_*.log > $DIR/sort.out")
  t_vmerge=$(seconds "$VLF" merge --out "$DIR/vmerge.out" --pattern "$P" "$DIR"/in_*.log)
  [ "$(wc -c <"$DIR/vmerge.out")" -eq "$bytes" ] || echo "merge output size differs from the inputs" >&2
  printf '%-7s %-12s %10.0f %10.0f %8.2f\n' "$n" "concat/cat" "$(echo "$mb / $t_vcat" | bc -l)" \
    "$(echo "$mb / $t_cat" | bc -l)" "$(echo "$t_vcat / $t_cat" | bc -l)"
  printf '%-7s %-12s %10.0f %10.0f %8.2f\n' "$n" "merge/sort-m" "$(echo "$mb / $t_vmerge" | bc -l)" \
    "$(echo "$mb / $t_sort" | bc -l)" "$(echo "$t_vmerge / $t_sort" | bc -l)"
done
echo "ratio = vlf time / other time (concatenate target <= 1.5, merge target < 1)"
"$(dirname "$0")/load_average.sh" after
