'! --call Strings --call Texts --call Conversions --call Maths --call Kinds --call Dates --call Formats --call Limits --call Random --call Boxes
Function Strings
    Dim s, parts
    s = Len("abc") & "|" & Left("abcdef", 2) & "|" & Right("abcdef", 2) & "|" & Mid("abcdef", 2, 3) & "|" & Mid("abc", 5)
    s = s & "|" & InStr("aXbx", "x") & "|" & InStr(1, "aXb", "x", vbTextCompare) & "|" & InStr(3, "aXbx", "x")
    s = s & "|" & InStrRev("a.b.c", ".") & "|" & InStrRev("a.b.c", ".", 3) & "|" & InStr("abc", "")
    s = s & "|" & Replace("a-b-c-d", "-", "+") & "|" & Replace("a-b-c-d", "-", "+", 1, 2) & "|" & Replace("a-b-c", "-", "", 3)
    s = s & "|" & Replace("aXbx", "x", "_", 1, -1, vbTextCompare)
    s = s & "|[" & Trim("  a b  ") & "][" & LTrim("  a ") & "][" & RTrim(" a  ") & "][" & Space(3) & "]"
    s = s & "|" & String(3, "xy") & String(2, 65) & "|" & UCase("abc" & ChrW(233)) & LCase("ABC") & "|" & StrReverse("abc")
    s = s & "|" & StrComp("a", "B") & StrComp("a", "A", vbTextCompare) & StrComp("b", "a")
    s = s & "|" & Chr(65) & ChrW(8364) & Asc("A") & "," & AscW(ChrW(&HFFFF)) & "|" & Hex(65536) & "," & Hex(-1) & "," & Hex(255) & "," & Oct(8)
    Strings = s
End Function

Function Texts
    Dim parts, s, e, round
    parts = Split("a,b,,c", ",")
    s = UBound(parts) & ":" & Join(parts, "+")
    round = Join(Split("x y z"), " ")
    s = s & "|" & round & "|" & UBound(Split("")) & "|" & UBound(Split("abc", "")) & ":" & Split("abc", "")(0)
    s = s & "|" & Join(Split("a1b1c", "1", 2), "/") & "|" & Join(Split("aXbxc", "x", -1, vbTextCompare), "/")
    ' A surrogate pair is two characters.
    e = ChrW(&HD83D) & ChrW(&HDE00)
    s = s & "|" & Len("a" & e & "b") & "," & AscW(Mid("a" & e & "b", 3, 1)) & "," & Len(Mid("a" & e & "b", 2, 2))
    Texts = s
End Function

Function Conversions
    Dim s
    s = CStr(1.5) & "|" & CStr(True) & "|" & CDbl("1.5") & "|" & CDbl("  -2.5e3 ") & "|" & CInt(2.5) & CInt(3.5) & "|" & CLng("12")
    s = s & "|" & CBool("true") & CBool(0) & "|" & CByte(255) & "|" & CSng(1.1) & "|" & CDate("2026-02-03") & "|" & CDate("1/2/2026 1:05 PM")
    Conversions = s
End Function

Function Maths
    Dim s
    s = Int(-2.5) & "," & Fix(-2.5) & "," & Int(7) & "|" & Round(2.5) & Round(3.5) & Round(-2.5) & "," & Round(2.345, 2) & "," & Round(1.005, 1)
    s = s & "|" & Abs(-3) & Abs(-1.5) & "," & Sgn(-2) & Sgn(0) & Sgn(7) & "|" & Sqr(16) & "," & Exp(0) & "," & Log(1) & "," & Round(Atn(1) * 4, 5)
    s = s & "|" & Sin(0) & Cos(0) & Tan(0)
    Maths = s
End Function

Function Kinds
    Dim s, a(2), o, k
    Set o = Nothing
    For Each k In Array(Empty, Null, CInt(1), CLng(1), CSng(1), 1.5, Now, "s", o, True, a, CByte(1))
        s = s & VarType(k) & ":" & TypeName(k) & " "
    Next
    s = s & "|" & IsEmpty(Empty) & IsNull(Null) & IsNumeric("1.5") & IsNumeric("x") & IsNumeric(Now) & IsArray(a) & IsObject(o) & IsDate("2026-01-31") & IsDate("x")
    s = s & "|" & vbString & vbArray & vbObject & vbOK & vbYes & vbNo & vbCritical & vbYesNo & "|" & Len(vbCrLf) & Len(vbNullChar) & Len(vbNullString) & Asc(vbTab)
    Kinds = s
End Function

Function Dates
    Dim d, s
    d = DateSerial(2026, 13, 1)
    s = Year(d) & "-" & Month(d) & "-" & Day(d) & "|" & DateSerial(2026, 3, 0) & "|" & TimeSerial(25, 0, 0) & "|" & TimeSerial(1, 2, 3)
    d = CDate("2026-01-31 13:45:10")
    s = s & "|" & Hour(d) & ":" & Minute(d) & ":" & Second(d) & "|" & Weekday(d) & Weekday(d, vbMonday)
    s = s & "|" & DateAdd("m", 1, d) & "|" & DateAdd("d", -31, "2026-01-31") & "|" & DateAdd("yyyy", 1, "2024-02-29") & "|" & DateAdd("h", 12, d)
    s = s & "|" & DateDiff("d", "2026-01-01", "2026-03-01") & "," & DateDiff("m", "2025-12-31", "2026-01-01") & "," & DateDiff("yyyy", "2025-12-31", "2026-01-01")
    s = s & "," & DateDiff("ww", "2026-01-03", "2026-01-04") & "," & DateDiff("n", "2026-01-01 10:00", "2026-01-01 11:30") & "," & DateDiff("s", d, DateAdd("s", 5, d))
    s = s & "|" & (Year(Now) >= 2026) & (Date <= Now) & (Timer >= 0) & (Time < 1)
    Dates = s
End Function

Function Formats
    Formats = FormatNumber(1234567.891) & "|" & FormatNumber(-1.5, 0) & "|" & FormatNumber(0.75, 1, 0) & "|" & FormatNumber(-1234.5, 2, , -1) & "|" & FormatNumber(1234.5, 0, , , 0)
End Function

Function Limits
    On Error Resume Next
    Dim s, r
    r = Left("abc", -1)
    s = s & Err.Number & "," : Err.Clear
    r = Mid("abc", 0)
    s = s & Err.Number & "," : Err.Clear
    r = Len()
    s = s & Err.Number & "," : Err.Clear
    r = CInt(40000)
    s = s & Err.Number & "," : Err.Clear
    r = Sqr(-1)
    s = s & Err.Number & "," : Err.Clear
    r = UBound(5)
    s = s & Err.Number & "," : Err.Clear
    r = CreateObject("Scripting.FileSystemObject")
    s = s & Err.Number & ":" & Err.Description
    Limits = s
End Function

Function Random
    Dim a, b, c
    Randomize 42
    a = Rnd() & " " & Rnd
    Randomize 42
    b = Rnd() & " " & Rnd
    c = Rnd(-1)
    Random = (a = b) & (Rnd(-1) = c) & (Rnd(0) = c) & (Rnd < 1) & (Rnd >= 0)
End Function

Function Boxes
    Boxes = MsgBox("Hello", vbYesNo, "Title") & "|" & InputBox("Name?", "Ask", "dflt")
End Function
