#!/usr/bin/env bash
# The command line: the usage lists every script command; wrong options, files and scripts end
# with a message naming what is wrong and exit code 2, before any window is made.
source "$(dirname "$0")/common.sh" command-line "$1"

help=$("$VW" --help)
expect_eq "$?" 0 "exit code of --help"
for command in "wait indexed" "wait ms N" "goto LINE" "top LINE" "key NAME" "scroll N" "print-line LINE" \
               "post NAME WPARAM LPARAM" "answer DIALOG=VALUE" "query FILE.cfg NAME" "split-threads [selection|this]" \
               "screenshot OUT.png" "quit"; do
    grep -qF "  $command " <<< "$help" || fail "--help lists $command"
done
for option in --type --encoding --config --size --debug-level --print-status --save-config --script; do
    grep -q -- "  $option" <<< "$help" || fail "--help lists $option"
done

echo "one line" > "$WORK/a.log"
mkdir "$WORK/folder"
while IFS='|' read -r args message; do
    eval "set -- $args"
    err=$("$VW" "$@" 2>&1 >/dev/null)
    expect_eq "$?" 2 "exit code of [$args]"
    expect_match "$(grep -m1 '^view_window:' <<< "$err")" "^view_window: $message" "message of [$args]"
done <<EOF2
|no file given
$WORK/missing.log|cannot open $WORK/missing.log: No such file or directory
$WORK/folder|cannot open $WORK/folder: not a regular file
$WORK/a.log $WORK/a.log|given twice
$WORK/a.log --colour|unknown option --colour
$WORK/a.log --size|--size needs a value
$WORK/a.log --size 100|--size wants WIDTHxHEIGHT
$WORK/a.log --size 10x10|--size wants WIDTHxHEIGHT
$WORK/a.log --type 5|--type 5: only the types 0 \\(file\\), 3 \\(system log\\), 4 \\(snippets\\) and 6
$WORK/a.log --type 3|--type 3 takes --path SELECTION and no file
$WORK/a.log --type x|--type wants a number
$WORK/a.log --debug-level 9|--debug-level wants a number from 0 to 3
$WORK/a.log --script "wait indexed; jump 5"|unknown script command "jump 5"
$WORK/a.log --script "wait"|unknown script command "wait"
$WORK/a.log --script "wait ms"|script command "wait ms": wait ms takes N
$WORK/a.log --script "wait ms -1"|script command "wait ms -1": "-1" is not a number of 0 or more
$WORK/a.log --script "goto 0"|script command "goto 0": "0" is not a line number
$WORK/a.log --script "goto 1 2"|script command "goto 1 2": goto takes LINE
$WORK/a.log --script "key Ctrl+Nothing"|script command "key Ctrl\+Nothing": unknown key "Ctrl\+Nothing"
$WORK/a.log --script "key Hyper+A"|script command "key Hyper\+A": unknown key "Hyper\+A"
$WORK/a.log --script "post X 1"|script command "post X 1": post takes NAME WPARAM LPARAM
$WORK/a.log --script "post X 1 y"|script command "post X 1 y": "y" is not a number
$WORK/a.log --script "answer YES"|script command "answer YES": the answer is DIALOG=VALUE
$WORK/a.log --script "answer msgbox=MAYBE"|script command "answer msgbox=MAYBE": the answer of a message box is msgbox=YES
$WORK/a.log --script "answer delta-range=5"|script command "answer delta-range=5": the answer of delta-range is MIN,MAX
$WORK/a.log --script "answer context=-1,2"|script command "answer context=-1,2": the answer of context is BEFORE,AFTER
$WORK/a.log --script "answer colour=red"|script command "answer colour=red": no dialog "colour"
$WORK/a.log --script "query only.cfg"|script command "query only.cfg": query takes FILE.cfg NAME
$WORK/a.log --script "split-threads all"|script command "split-threads all": split-threads takes nothing, selection or this
$WORK/a.log --script "quit now"|script command "quit now": quit takes no argument
EOF2

# A file that cannot be read (permissions do not bind root).
if [ "$(id -u)" -ne 0 ]; then
    cp "$WORK/a.log" "$WORK/locked.log" && chmod 000 "$WORK/locked.log"
    err=$("$VW" "$WORK/locked.log" --script "wait indexed" 2>&1 >/dev/null)
    expect_eq "$?" 2 "exit code of an unreadable file"
    expect_match "$err" "cannot open $WORK/locked.log: Permission denied" "message of an unreadable file"
fi

# Keys with modifiers, hexadecimal numbers and empty commands are accepted.
"$VW" "$WORK/a.log" --script " ; key Ctrl+Shift+End; key f5; key a; post CLargeFileView::TriggerMatch 0x10 -1;; scroll -3" \
    >/dev/null 2>&1
expect_eq "$?" 0 "exit code of an accepted script"
finish
