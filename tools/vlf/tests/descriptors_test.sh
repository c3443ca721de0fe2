#!/usr/bin/env bash
# Runs vlf with only a few file descriptors (ulimit -n): a filter or an index either is complete
# or fails with its reason and exit 1; a shortage never passes for an empty or a complete
# result, nor for a change of the file.
source "$(dirname "$0")/common.sh" descriptors "$1"
export TMPDIR=$WORK

# The address sanitizer's own checks open pipes and fail first with so few descriptors: what
# they report is no finding about the program.
if grep -q __asan_init "$VLF" 2> /dev/null; then
    echo "skipped: $VLF is built with the address sanitizer"
    exit 77
fi

seq 1 200000 | awk '{ print "[" $1 % 4 "]"; print "t line " $1 " payload" }' > "$WORK/src.log"

# filter, one row per limit
for n in 6 7 8 9 10 11 12 13 14 15 16; do
    (ulimit -n "$n"; exec "$VLF" filter "$WORK/src.log" payload) > "$WORK/out" 2> "$WORK/err"
    rc=$?
    finished=$(sed -n 's/^finished: //p' "$WORK/out")
    lines=$(sed -n 's/^lines: //p' "$WORK/out")
    canceled=$(sed -n 's/^canceled: //p' "$WORK/out")
    case "$finished" in
        "Filter finished, used time = "*)
            expect_eq "$rc/$canceled/$lines" "0/0/200000" "filter with $n descriptors: complete"
            ;;
        "Filter finished (cannot "*": Too many open files), used time = "*)
            expect_eq "$rc/$canceled/$lines" "1/1/0" "filter with $n descriptors: failed"
            grep -q "Too many open files" "$WORK/err" || fail "filter with $n descriptors: no reason on stderr"
            ;;
        "")
            # The source could not even be opened: no pass ran.
            expect_eq "$rc" 1 "filter with $n descriptors: no pass, exit code"
            grep -q "^vlf filter: cannot read .*: Too many open files$" "$WORK/err" ||
                fail "filter with $n descriptors: no pass, $(head -c 300 "$WORK/err")"
            ;;
        *)
            fail "filter with $n descriptors: exit $rc, finished [$finished], $(head -c 300 "$WORK/err")"
            ;;
    esac
done

# index, one row per limit: a file nobody touches is never reported as changed
for n in 6 7 8 9 10 11 12 13 14 15 16; do
    (ulimit -n "$n"; exec "$VLF" index "$WORK/src.log") > "$WORK/out" 2> "$WORK/err"
    rc=$?
    if [ "$rc" -eq 0 ]; then
        expect_eq "$(sed -n 's/^lines //p' "$WORK/out")" 400000 "index with $n descriptors: lines"
    else
        expect_eq "$rc" 1 "index with $n descriptors: exit code"
        grep -q "Too many open files" "$WORK/err" || fail "index with $n descriptors: $(head -c 300 "$WORK/err")"
    fi
done

[ "$failures" -eq 0 ] && echo "descriptor tests passed"
exit "$failures"
