#!/bin/bash
# vbs_run --view over a generated log: find, a filter of FilterSetting records, lines, values,
# colours and an empty settings stack under On Error Resume Next, with what the frame is told.
# usage: view_test.sh VBS_RUN WORK_DIR
runner=$1
mkdir -p "$2" && cd "$2" || exit 2
for ((i = 0; i < 200; i++)); do
    if ((i % 3 == 0)); then kind=third; else kind=odd; fi
    echo "entry $i value=$i.5 $kind"
done > log.txt
cat > script.vbs <<'VBS'
n = View.Find("value=9[0-9]\.", 1, 1, 0)
MsgBox "find " & n & " of " & View.Lines & " in " & View.Name
MsgBox "first " & View.GetFindMatch(0) & ": " & View.GetLineContent(View.GetFindMatch(0))
Set v = View.CreateValue()
v.Name = "found"
v.Value = CStr(n)
View.AddValue v
Settings.SelectionBackgroundColor = &H7FFF8800
MsgBox "colour " & Hex(Settings.SelectionBackgroundColor)
Set f = Application.CreateFilterSetting()
f.Expression = "third"
View.FilterContentEx Array(f), 0, 1
MsgBox "filtered " & View.Lines & ": " & View.GetLineContent(1)
MsgBox "found again " & View.Find("value=9[0-9]\.", 1, 1, 0)
View.Select 2, 0, 0
View.Select 4, 1, 0
MsgBox "selected " & View.SelectedLines & " from " & View.GetSelectedLine(0)
On Error Resume Next
Settings.Pop
MsgBox "pop: " & Err.Description
Err.Clear
x = View.GetDeltaTime(0)
MsgBox "delta: " & Err.Description
VBS
out=$(QT_QPA_PLATFORM=offscreen "$runner" --view log.txt --shot view.png script.vbs 2>/dev/null)
status=$?
expected='msgbox [VBScript] find 10 of 200 in log.txt
msgbox [VBScript] first 90: entry 90 value=90.5 third
UpdateAllViews 1 0
msgbox [VBScript] colour FF8800
msgbox [VBScript] filtered 67: entry 3 value=3.5 third
msgbox [VBScript] found again 4
msgbox [VBScript] selected 3 from 2
msgbox [VBScript] pop: No stored settings available for restore!
msgbox [VBScript] delta: No time stamp available'
if [ "$status" != 0 ] || [ "$out" != "$expected" ]; then
    echo "exit $status"
    diff <(echo "$expected") <(echo "$out")
    exit 1
fi
[ -s view.png ] || { echo "no picture"; exit 1; }
echo ok
