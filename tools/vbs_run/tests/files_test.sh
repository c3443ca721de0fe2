#!/bin/bash
# vbs_run over files as the macro host loads them: start lines across files, the catalogue with
# each procedure's own file and line, and the byte-order marks.
# usage: files_test.sh VBS_RUN WORK_DIR EXPECTED
runner=$1
expected=$3
mkdir -p "$2" && cd "$2" || exit 2

run() {

# Ten lines, then five: with the "\r\n" each file gets, the second starts at line 12.
printf 'Sub One\nEnd Sub\n\n\n\nFunction Two()\n  Two = 2\nEnd Function\nSub Skipped(a)\nEnd Sub\n' > first.vbs
printf '\r\nSub Three\r\nEnd Sub\r\nx = 1 / 0\r\n' > second.vbs
printf 'Sub Lost\r\nEnd Sub\r\nFunction Open\r\n' > broken.vbs
printf 'Function One\nOne = "replaced"\nEnd Function\n' > third.vbs
echo "--- two"
"$runner" --procedures --call Two first.vbs second.vbs || echo "exit $?"
echo "--- broken"
"$runner" --procedures first.vbs broken.vbs || echo "exit $?"
echo "--- three"
"$runner" --procedures --call One first.vbs third.vbs || echo "exit $?"

text="Function Word()\r\n  Word = \"caf\xc3\xa9\"\r\nEnd Function\r\n"
printf "$text" > plain.vbs
printf '\xef\xbb\xbf'"$text" > utf8bom.vbs
printf "$text" | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } > le.vbs
printf "$text" | iconv -f UTF-8 -t UTF-16BE | { printf '\xfe\xff'; cat; } > be.vbs
for f in plain utf8bom le be; do
    echo "--- $f"
    "$runner" --call Word $f.vbs
done
echo "--- usage"
"$runner" --bogus first.vbs 2>/dev/null || echo "exit $?"
"$runner" 2>/dev/null || echo "exit $?"
}

run > actual.txt 2>&1
diff "$expected" actual.txt && echo ok
