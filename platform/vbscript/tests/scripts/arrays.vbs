'! --call Dynamic --call TwoD --call EachMixed --call KeepPreserved --call Erased --call Bounds --call Returned
Function Dynamic
    Dim a()
    ReDim a(2)
    a(0) = 1 : a(2) = 3
    ReDim Preserve a(4)
    a(4) = 5
    Dynamic = a(0) & a(1) & a(2) & a(4)
    ReDim a(1)
    Dynamic = Dynamic & "|" & IsEmptyText(a(0))
End Function

Function IsEmptyText(v)
    If v = "" And v = 0 Then IsEmptyText = "empty" Else IsEmptyText = "set"
End Function

Function TwoD
    Dim m(2, 3), i, j, s
    For i = 0 To 2
        For j = 0 To 3
            m(i, j) = i * 10 + j
        Next
    Next
    TwoD = m(2, 3) + m(1, 2)
End Function

Function EachMixed
    Dim a(3), v, s
    a(0) = 1 : a(1) = "two" : a(2) = 3.5 : a(3) = True
    For Each v In a
        s = s & v & ";"
    Next
    EachMixed = s
End Function

Function KeepPreserved
    Dim g()
    ReDim g(1, 1)
    g(1, 1) = "kept"
    ReDim Preserve g(1, 3)
    KeepPreserved = g(1, 1)
End Function

Function Erased
    Dim f(1)
    f(0) = 9
    Erase f
    Erased = "[" & f(0) & "]"
End Function

Function Bounds
    On Error Resume Next
    Dim a(2), d()
    a(3) = 1
    Bounds = Err.Number
    Err.Clear
    ReDim d(-1)
    Bounds = Bounds & " " & Err.Number
    Err.Clear
    ReDim d(1, 1)
    ReDim Preserve d(2, 1)
    Bounds = Bounds & " " & Err.Number
    Err.Clear
    ReDim a(5)
    Bounds = Bounds & " " & Err.Number
    Err.Clear
    ReDim d(65535, 65535)
    Bounds = Bounds & " " & Err.Number & " " & Err.Description
End Function

Function Returned
    Dim a(1)
    Returned = a
End Function
