#!/usr/bin/env bash
# Drives vlf findfiles over a generated tree: the names found agree with find, sizes, ages,
# excludes, search types and the content search select as they should, and the status line and
# the button caption end as the dialog shows them.
source "$(dirname "$0")/common.sh" findfiles "$1"
T=$WORK/tree
mkdir -p "$T/logs/old" "$T/skip" "$T/deep/skip" "$T/x.d"
for i in $(seq 1 40); do printf 'line %d\n' "$i" > "$T/logs/f$i.log"; done
printf 'a needle here\n' > "$T/logs/old/n1.log"
printf 'NEEDLE upper\n' > "$T/deep/n2.log"
printf 'needle skipped\n' > "$T/skip/n3.log"
printf 'needle deep skipped\n' > "$T/deep/skip/n4.log"
head -c 2048 /dev/zero > "$T/x.d/exact.bin"
head -c 2047 /dev/zero > "$T/x.d/small.bin"
head -c 4096 /dev/zero > "$T/x.d/big.bin"
printf 'plain\n' > "$T/README"
touch -d '2 hours ago' "$T/logs/f1.log"
touch -d '3 days ago' "$T/logs/f2.log"

names() { grep '^found ' "$WORK/out" | cut -c7- | sort; }

"$VLF" findfiles --folders "$T" --mask "*.log" > "$WORK/out" || fail "mask: exit code"
expect_eq "$(names)" "$(find "$T" -type f -name '*.log' | sort)" "mask *.log against find"
count=$(find "$T" -type f -name '*.log' | wc -l)
bytes=$(find "$T" -type f -name '*.log' -printf '%s\n' | awk '{ s += $1 } END { print s }')
grep -q "^status $count matches / $bytes bytes -- took [0-9]*\.[0-9][0-9][0-9] seconds\$" "$WORK/out" ||
    fail "mask: status line $(grep '^status' "$WORK/out")"
expect_eq "$(grep '^button' "$WORK/out")" "button &Find" "button caption at the end"
expect_eq "$(tail -1 "$WORK/out" | cut -c1-6)" "button" "status and button come last"

# No dot: "*" lists README only; "*.*" everything with a dot.
"$VLF" findfiles --folders "$T" --mask "*" > "$WORK/out" || fail "star: exit code"
expect_eq "$(names)" "$T/README" "mask * lists names without a dot"

# Inclusive size bounds through the size texts.
"$VLF" findfiles --folders "$T/x.d" --mask "*.bin" --min-size "2 KB" --max-size "4k" > "$WORK/out"
expect_eq "$(names | xargs -n1 basename | tr '\n' ' ')" "big.bin exact.bin " "size bounds are inclusive"
"$VLF" findfiles --folders "$T/x.d" --mask "*.bin" --min-size "-5" > "$WORK/out"
expect_eq "$(names | wc -l | tr -d ' ')" "3" "a negative size is no bound"

# Ages: choice 2 is one day back, 3 seven days.
"$VLF" findfiles --folders "$T/logs" --mask "f1.log;f2.log;f3.log" --older age:2 > "$WORK/out"
expect_eq "$(names | xargs -n1 basename | tr '\n' ' ')" "f2.log " "older than one day"
"$VLF" findfiles --folders "$T/logs" --mask "f1.log;f2.log;f3.log" --newer age:2 > "$WORK/out"
expect_eq "$(names | xargs -n1 basename | tr '\n' ' ')" "f1.log f3.log " "newer than one day"
"$VLF" findfiles --folders "$T/logs" --mask "f1.log;f2.log;f3.log" --newer age:3 --older age:1 > "$WORK/out"
expect_eq "$(names | xargs -n1 basename | tr '\n' ' ')" "f1.log f2.log " "between seven days and one hour"
"$VLF" findfiles --folders "$T/logs" --mask "f2.log" --newer 1 --older 4000000000 > "$WORK/out"
expect_eq "$(names | wc -l | tr -d ' ')" "1" "absolute minute bounds"

# Excludes: a bare name at every depth, blanks trimmed; content ignoring case.
"$VLF" findfiles --folders "$T" --mask "n*.log" --exclude " skip " --content needle > "$WORK/out" ||
    fail "content: exit code"
expect_eq "$(names)" "$(printf '%s\n' "$T/deep/n2.log" "$T/logs/old/n1.log")" "content with excludes"
grep -q '^status 2 matches / 27 bytes -- took ' "$WORK/out" || fail "content: status $(grep '^status' "$WORK/out")"
"$VLF" findfiles --folders "$T" --mask "*.log" --exclude "$T/deep/skip" --content needle > "$WORK/out"
expect_eq "$(names | wc -l | tr -d ' ')" "3" "a full path excludes only that folder"

# Search types: folders only, then both.
"$VLF" findfiles --folders "$T" --mask "*" --type 2 > "$WORK/out"
expect_eq "$(names)" "$(find "$T" -mindepth 1 -type d ! -name '*.*' | sort)" "type 2 against find"
"$VLF" findfiles --folders "$T" --mask "*;*.*" --type 3 > "$WORK/out"
expect_eq "$(names)" "$(find "$T" -mindepth 1 | sort)" "type 3 lists every entry"

# The same search twice: the second run reads the tree afresh and finds a file made meanwhile
# only when it exists; here both runs must list the same.
"$VLF" findfiles --folders "$T;$T/logs" --mask "*.log" --twice > "$WORK/out" || fail "twice: exit code"
expect_eq "$(grep -c '^second$' "$WORK/out")" "1" "second marker"
first=$(sed -n '/^second$/q;p' "$WORK/out" | grep '^found' | sort)
second=$(sed -n '/^second$/,$p' "$WORK/out" | grep '^found' | sort)
expect_eq "$second" "$first" "an unchanged repeat lists the same"
expect_eq "$(echo "$first" | wc -l | tr -d ' ')" "$count" "a folder and its subfolder are walked once"

"$VLF" findfiles --mask x > /dev/null 2>&1 && fail "no --folders must fail"
exit $((failures > 0))
