'! --call EachFailure --call Raised --call RaisedDefault --call GotoZero --call Uncaught --call Nested --call Misuse --call NestedArrays
Function EachFailure
    On Error Resume Next
    Dim r, a(1), s
    r = 1 \ 0
    s = Err.Number & ":" & Err.Description
    r = 2 ^ 2000
    s = s & "|" & Err.Number & ":" & Err.Description
    r = a(5)
    s = s & "|" & Err.Number & ":" & Err.Description
    r = "x" * 2
    s = s & "|" & Err.Number & ":" & Err.Description
    r = 5 Mod 0
    s = s & "|" & Err.Number & ":" & Err.Description & ":" & Err.Source
    r = 1
    s = s & "|" & Err.Number
    Err.Clear
    EachFailure = s & "|" & Err.Number & ":" & Err.Description
End Function

Function Raised
    On Error Resume Next
    Err.Raise 1000, "MyMacro", "Something broke"
    Raised = Err.Number & " " & Err.Source & " " & Err.Description
End Function

Function RaisedDefault
    On Error Resume Next
    Err.Raise 13
    RaisedDefault = Err.Number & " " & Err.Description
End Function

Function GotoZero
    On Error Resume Next
    Dim r
    r = 1 / 0
    On Error GoTo 0
    GotoZero = "cleared " & Err.Number
End Function

Function Uncaught
    Dim r
    r = 1
    Err.Raise 5000, "Outer", "Not caught"
    Uncaught = "not reached"
End Function

Sub Fails
    Dim r
    r = "x" * 1
End Sub

Function Nested
    On Error Resume Next
    Fails
    Nested = "after " & Err.Number
End Function

Sub TwoParams(a, b)
End Sub

Function Misuse
    On Error Resume Next
    Dim r, o
    TwoParams 1
    Misuse = Err.Number
    Err.Clear
    TwoParams = 1
    Misuse = Misuse & " " & Err.Number
    Err.Clear
    Set o = 5
    Misuse = Misuse & " " & Err.Number
    Err.Clear
    r = Nothing
    Misuse = Misuse & " " & Err.Number
    Err.Clear
    r = o.Anything
    Misuse = Misuse & " " & Err.Number
    Err.Clear
    r = Err.NoSuchMember
    Misuse = Misuse & " " & Err.Number
End Function

Function NestedArrays
    On Error Resume Next
    Dim a(0), b, i
    For i = 1 To 1000
        a(0) = b
        b = a
        If Err.Number <> 0 Then Exit For
    Next
    NestedArrays = i & " " & Err.Number
End Function
