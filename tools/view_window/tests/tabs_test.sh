#!/usr/bin/env bash
# Several files: one tab each with its caption and image, the commands that switch, resize and
# move the splitter, the file information against stat, and the caption template that tells two
# files of the same name apart by their folders.
source "$(dirname "$0")/common.sh" tabs "$1"

mkdir -p "$WORK/app1" "$WORK/app2"
seq 1 300 | sed 's/^/first /' > "$WORK/app1/server.log"
seq 1 500 | sed 's/^/second /' > "$WORK/app2/server.log"
seq 1 10 > "$WORK/other.log"
out=$("$VW" "$WORK/app1/server.log" "$WORK/other.log" --print-status \
      --script "wait indexed; tab 2; wait indexed; file-info; splitter 100; size 700x400; side-by-side" 2>"$WORK/err")
expect_eq "$?" 0 "exit code"
expect_eq "$(grep '^tab 1 caption: ' <<< "$out")" "tab 1 caption: server.log" "first caption"
expect_eq "$(grep '^tab 2 caption: ' <<< "$out")" "tab 2 caption: other.log" "second caption"
# Both tabs got the file-view image, and the same one.
images=$(grep -E '^tab [12] image: ' <<< "$out" | sort -u)
expect_eq "$(wc -l <<< "$images")" 2 "tab images: $images"
expect_eq "$(cut -d' ' -f4 <<< "$images" | sort -u | wc -l)" 1 "one image for both"
# The status texts follow the tab shown.
expect_eq "$(last_text size "$out")" "21 B (10 lines)" "size text of the second tab"
expect_match "$out" "^splitter 100$" "splitter position"
info=$(grep -A2 -x "$WORK/other.log" <<< "$out")
expect_eq "$(sed -n 2p <<< "$info")" "Size : 21 B (21 bytes)" "size in the file information"
expect_match "$(sed -n 3p <<< "$info")" "^Created:     " "created in the file information"
mtime=$(stat -c %y "$WORK/other.log" | cut -c1-19)
expected=$(date -d "$mtime" '+%d.%m.%Y %H:%M:%S')
expect_match "$(grep '^Last write:' <<< "$out")" "^Last write:  $expected\.[0-9]{3}$" "last write time"

# Two files of the same name: the template shows the folder that tells them apart.
printf '<Root Type="6"><Appearance Type="17"><ExtendedFileDisplay>${Name} (${DIFF})</ExtendedFileDisplay></Appearance></Root>' > "$WORK/diff.cfg"
out=$("$VW" "$WORK/app1/server.log" "$WORK/app2/server.log" --config "$WORK/diff.cfg" --print-status \
      --script "wait indexed; tab 2; wait indexed" 2>"$WORK/err")
expect_eq "$?" 0 "exit code with the template"
expect_eq "$(grep '^tab 1 caption: ' <<< "$out" | tail -1)" "tab 1 caption: server.log (app1)" "first folder"
expect_eq "$(grep '^tab 2 caption: ' <<< "$out" | tail -1)" "tab 2 caption: server.log (app2)" "second folder"

# Commands that cannot do their job say why and fail.
# A size out of range is a script that does not parse.
for c in "tab 3|1|there are 2 tabs" "size 10x10|2|WIDTHxHEIGHT"; do
    IFS='|' read -r command code message <<< "$c"
    err=$("$VW" "$WORK/app1/server.log" "$WORK/other.log" --script "wait indexed; $command" 2>&1 >/dev/null)
    expect_eq "$?" "$code" "exit code of $command"
    expect_match "$err" "$message" "message of $command"
done
err=$("$VW" "$WORK/other.log" --script "side-by-side" 2>&1 >/dev/null)
expect_eq "$?" 1 "exit code of side-by-side with one file"
expect_match "$err" "needs two files" "message of side-by-side with one file"
finish
