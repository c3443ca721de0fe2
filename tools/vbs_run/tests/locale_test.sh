#!/bin/bash
# Numbers and dates of scripts keep the English forms in a process whose locale writes "1,5".
# usage: locale_test.sh VBS_RUN WORK_DIR
runner=$1
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$2/locales" && cd "$2" || exit 2
# The German locale is made here: a fresh machine has no compiled locales.
if ! localedef -i de_DE -f UTF-8 locales/de_DE.UTF-8 2>/dev/null; then
    echo "no German locale to compile"
    exit 77
fi
cat > numbers.vbs <<'VBS'
Function Texts
    Texts = CStr(1.5) & " " & (2.25 & "") & " " & CStr(True) & " " & FormatNumber(1234.5) & " " & CDate("2026-01-02 13:00")
End Function
Function Parsed
    Parsed = CDbl("1.5") + CSng(" 0.25 ") + ("2.5" * 2)
End Function
VBS
expected='call Texts = "1.5 2.25 True 1,234.50 1/2/2026 1:00:00 PM"
call Parsed = 6.75'
actual=$(LSAN_OPTIONS=suppressions=$here/locale.supp:print_suppressions=0 LOCPATH=$PWD/locales LC_ALL=de_DE.UTF-8 "$runner" --call Texts --call Parsed numbers.vbs 2>&1)
[ "$actual" = "$expected" ] && echo ok || { echo "$actual"; exit 1; }
