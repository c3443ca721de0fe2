#!/usr/bin/env bash
# scripts/run.sh hands every command of the driver's table to the driver as it is, and any other
# first argument, a file, to the program with the rest of the line.
source "$(dirname "$0")/common.sh" run "$1"
RUN=$(cd "$(dirname "$0")/../../.." && pwd)/scripts/run.sh
export VUNA_VLF=$VLF TMPDIR=$WORK

commands=$("$VLF" 2>&1 | sed -n 's/^  \([a-z0-9]\{1,\}\)\( .*\)\{0,1\}$/\1/p')
[ "$(wc -l <<<"$commands")" -gt 20 ] || fail "the usage lists too few commands: $commands"
seq 1 5 > "$WORK/small"
for command in $commands; do
    # Without further arguments most commands say how they are used; some print a table.
    want=$(timeout 20 "$VLF" "$command" </dev/null 2>&1; echo "rc=$?")
    got=$(timeout 20 "$RUN" "$command" </dev/null 2>&1; echo "rc=$?")
    expect_eq "$got" "$want" "run.sh $command"
done
want=$("$VLF" count "$WORK/small" 2>&1; echo "rc=$?")
got=$("$RUN" count "$WORK/small" 2>&1; echo "rc=$?")
expect_eq "$got" "$want" "run.sh count FILE"
# The program itself stands in as a script that shows what it was given.
printf '#!/bin/sh\nprintf "program:"; printf " [%%s]" "$@"; echo\n' > "$WORK/program"
chmod +x "$WORK/program"
got=$(VUNA_PROGRAM=$WORK/program "$RUN" "$WORK/small" "/r" "two words.log" 2>&1; echo "rc=$?")
expect_eq "$got" "program: [$WORK/small] [/r] [two words.log]
rc=0" "run.sh FILE"

[ "$failures" == 0 ] || exit 1
echo "all passed"
