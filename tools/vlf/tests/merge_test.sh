#!/usr/bin/env bash
# vlf merge against cat and sort: concatenation is cat without marks, a merge of sorted logs with
# one line per entry is sort -m -s on the stamp, and failures exit 1 with the reason.
source "$(dirname "$0")/common.sh" merge "$1"
P='YYYY-MM-DD hh:mm:ss'

gen() { # name step offset: a sorted log, one stamped line per entry
  awk -v s="$2" -v o="$3" -v n="$1" 'BEGIN { for (i = 0; i < 2000; i++) { t = o + i * s;
    printf "2026-12-31 %02d:%02d:%02d %s entry %d\n", int(t / 3600) % 24, int(t / 60) % 60, t % 60, n, i } }'
}
gen a 3 0 >"$WORK/a.log"
gen b 5 1 >"$WORK/b.log"
gen c 2 0 >"$WORK/c.log"

# Merge: equal stamps keep the input order, as a stable sort -m on the first two fields does.
"$VLF" merge --out "$WORK/m.log" --pattern "$P" "$WORK/a.log" "$WORK/b.log" "$WORK/c.log" 2>/dev/null ||
  fail "merge exited $?"
LC_ALL=C sort -m -s -k1,2 "$WORK/a.log" "$WORK/b.log" "$WORK/c.log" >"$WORK/sorted.log"
cmp -s "$WORK/m.log" "$WORK/sorted.log" || fail "merge differs from sort -m -s"

# Concatenation: cat less the byte-order marks, last line without line feed included.
printf '\xEF\xBB\xBFmarked\n' >"$WORK/bom.log"
printf 'no end' >"$WORK/tail.log"
"$VLF" merge --out "$WORK/cat.log" --concat "$WORK/a.log" "$WORK/bom.log" "$WORK/tail.log" 2>/dev/null ||
  fail "concat exited $?"
{ cat "$WORK/a.log"; printf 'marked\n'; printf 'no end'; } >"$WORK/cat_ref.log"
cmp -s "$WORK/cat.log" "$WORK/cat_ref.log" || fail "concat differs from cat"

# Prefixes: every line of input 2 carries its text.
"$VLF" merge --out "$WORK/p.log" --concat --prefix 2=B: "$WORK/bom.log" "$WORK/a.log" 2>/dev/null
expect_eq "$(grep -c '^B:2026' "$WORK/p.log")" 2000 "prefixed lines"
expect_eq "$(head -1 "$WORK/p.log")" "marked" "first input without prefix"

# The quick head check names the pattern found.
printf '12:34:56 start\n' >"$WORK/clock.log"
expect_eq "$("$VLF" info "$WORK/clock.log" --patterns 'hh:mm:ss' | sed -n 's/^quick pattern: //p')" 0 "info pattern"
expect_eq "$("$VLF" info "$WORK/clock.log" --patterns "$P" | sed -n 's/^quick pattern: //p')" -1 "info no pattern"

# Failures: exit 1 and a reason; an output that is an input is left alone.
cp "$WORK/a.log" "$WORK/keep.log"
ln -s "$WORK/keep.log" "$WORK/link.log"
while IFS='|' read -r name want args; do
  # shellcheck disable=SC2086
  err=$(eval "\"\$VLF\" merge $args" 2>&1 >/dev/null); rc=$?
  expect_eq "$rc" 1 "$name exit"
  [[ "$err" == *"$want"* ]] || fail "$name: [$err] lacks [$want]"
done <<EOT
output_is_input|one of the inputs|--out "$WORK/link.log" --pattern "$P" "$WORK/keep.log"
no_pattern_match|no input file holds|--out "$WORK/x.log" --pattern 'hh:mm:ss' "$WORK/bom.log"
full_disk|No space left|--out /dev/full --pattern "$P" "$WORK/a.log"
missing_folder|cannot create|--out "$WORK/no/x.log" --pattern "$P" "$WORK/a.log"
EOT
cmp -s "$WORK/keep.log" "$WORK/a.log" || fail "the input behind the link was changed"
err=$("$VLF" merge --out "$WORK/x.log" --encoding nosuch "$WORK/a.log" 2>&1); expect_eq "$?" 2 "unknown encoding"

# A followed merge from the end takes only appended lines and ends on SIGTERM with them on disk.
gen f 1 0 >"$WORK/f.log"
"$VLF" merge --out "$WORK/follow.log" --pattern "$P" --follow --start-at-end --idle 50 "$WORK/f.log" 2>"$WORK/follow.err" &
pid=$!
for _ in $(seq 100); do grep -q 'progress [1-9][0-9]' "$WORK/follow.err" && break; sleep 0.1; done
echo "2026-12-31 23:00:00 appended" >>"$WORK/f.log"
for _ in $(seq 100); do [ -s "$WORK/follow.log" ] && break; sleep 0.1; done
kill -TERM "$pid"; wait "$pid"; rc=$?
expect_eq "$rc" 0 "followed merge ended by signal"
expect_eq "$(cat "$WORK/follow.log")" "2026-12-31 23:00:00 appended" "followed output"

exit $((failures > 0))
