#!/bin/sh
# Runs every script of the corpus through vbs_run and compares with its .out file. A script's
# first line may be "'! <options>" to give vbs_run options before the file.
# usage: run_corpus.sh VBS_RUN SCRIPT_DIR
runner=$1
cd "$2" || exit 2
failed=0
for script in *.vbs; do
    options=$(sed -n "1s/^'! //p" "$script" | tr -d '\r')
    expected="${script%.vbs}.out"
    # shellcheck disable=SC2086
    actual=$("$runner" $options "$script" 2>&1; echo "exit $?")
    if [ "$actual" != "$(cat "$expected")" ]; then
        echo "FAIL $script"
        echo "$actual" | diff "$expected" - | head -40
        failed=1
    fi
done
[ $failed -eq 0 ] && echo "corpus ok"
exit $failed
