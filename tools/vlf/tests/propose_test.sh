#!/usr/bin/env bash
# Drives vlf propose: the time-stamp pattern proposed for generated files of common log layouts.
source "$(dirname "$0")/common.sh" propose "$1"

YEAR=$(date -u +%Y)
# Writes 50 lines to FILE from a layout whose tokens Y h m s l u n stand for the year, hour,
# minute, second, milliseconds, microseconds and a counter; times rise unless DIRECTION is "down".
generate() {
    local file=$1 layout=$2 direction=${3:-up} i t line
    for ((i = 0; i < 50; i++)); do
        if [ "$direction" == down ]; then t=$((40000 - i * 37)); else t=$((37230 + i * 37)); fi
        line=${layout//<Y>/$YEAR}
        line=${line//<h>/$(printf %02d $((t / 3600)))}
        line=${line//<m>/$(printf %02d $((t / 60 % 60)))}
        line=${line//<s>/$(printf %02d $((t % 60)))}
        line=${line//<l>/$(printf %03d $((i * 17 % 1000)))}
        line=${line//<u>/$(printf %06d $((i * 7919 % 1000000)))}
        echo "${line//<n>/$((i * 13))}"
    done > "$WORK/$file"
}
generate iso '<Y>-01-15 <h>:<m>:<s>.<l> INFO request <n>'
generate comma '<Y>-01-15 <h>:<m>:<s>,<l> [main] done'
generate timeonly '<h>:<m>:<s>.<l> worker <n>'
generate prefix 'app: <Y>-01-15 <h>:<m>:<s> queue <n>'
generate micro '<Y>-01-15T<h>:<m>:<s>.<u> event'
generate falling '<Y>-01-15 <h>:<m>:<s> step <n>' down
for ((i = 0; i < 50; i++)); do echo "no time stamp in line $((i * 13))"; done > "$WORK/plain"

while read -r file expected; do
    out=$("$VLF" propose "$WORK/$file")
    expect_eq "$(sed -n 1p <<< "$out")" "$expected" "$file"
done << 'CASES'
iso pattern: YYYY-MM-DD hh:mm:ss.lll
comma pattern: YYYY-MM-DD hh:mm:ss,lll
timeonly pattern: hh:mm:ss.lll
prefix pattern: app: YYYY-MM-DD hh:mm:ss
micro pattern: YYYY-MM-DDThh:mm:ss.llliii
plain no pattern
falling no pattern
CASES

# The count covers the lines before the last one scanned.
expect_eq "$("$VLF" propose "$WORK/iso" | sed -n 2p)" "parsed: 49 of 49 lines checked" "parsed lines"
expect_eq "$("$VLF" propose "$WORK/plain" | sed -n 2p)" "parsed: 0 of 49 lines checked" "nothing parsed"

# UTF-16 text gives the same proposal.
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$WORK/iso"; } > "$WORK/wide"
expect_eq "$("$VLF" propose "$WORK/wide" | sed -n 1p)" "pattern: YYYY-MM-DD hh:mm:ss.lll" "UTF-16"

# The proposal finds the stamps it was made from.
"$VLF" timestamps "$WORK/iso" --pattern 'YYYY-MM-DD hh:mm:ss.lll' | awk 'NR > 1 && $2 == -1' > "$WORK/missed"
expect_eq "$(head -1 "$WORK/missed")" "" "stamps found with the proposal"

# Bad input: a file that is not there, a missing argument.
"$VLF" propose "$WORK/absent" > /dev/null 2> "$WORK/err"
expect_eq "$?" "1" "absent file exit code"
grep -q "cannot read" "$WORK/err" || fail "absent file message: $(cat "$WORK/err")"
"$VLF" propose > /dev/null 2>&1
expect_eq "$?" "2" "usage exit code"

[ "$failures" -eq 0 ] && echo "all propose tests passed"
exit "$failures"
