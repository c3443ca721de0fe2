'! --call IfChain --call Loops --call SingleLine --call Continued --call Selects --call WithErr
Function Classify(n)
    If n < 0 Then
        Classify = "negative"
    ElseIf n = 0 Then
        Classify = "zero"
    ElseIf n < 10 Then
        Classify = "small"
    Else
        Classify = "large"
    End If
End Function

Function IfChain
    IfChain = Classify(-3) & " " & Classify(0) & " " & Classify(7) & " " & Classify(12)
End Function

Function Loops
    Dim i, s, n
    For i = 10 To 1 Step -3 : s = s & i & "," : Next
    n = 0
    Do While n < 3 : n = n + 1 : Loop
    s = s & " while" & n
    Do : n = n - 1 : Loop Until n <= 0
    s = s & " until" & n
    Do
        n = n + 1
        If n = 5 Then Exit Do
    Loop
    s = s & " exit" & n
    While n < 8
        n = n + 2
    Wend
    s = s & " wend" & n
    For i = 1 To 100
        If i = 4 Then Exit For
    Next
    Loops = s & " for" & i
End Function

Function SingleLine
    Dim a, b : a = 1
    If a = 1 Then b = "one" Else b = "other"
    If a = 2 Then b = "two" Else b = b & "!" : a = 9
    If a = 9 Then SingleLine = b & a
End Function

Function Continued
    Continued = 1 + _
        2 + _
        3
End Function

Function Pick(v)
    Select Case v
        Case 1, 2, 3
            Pick = "low"
        Case 4 To 6
            Pick = "mid"
        Case "a", "b"
            Pick = "letter"
        Case Is >= 100
            Pick = "huge"
        Case Else
            Pick = "other"
    End Select
End Function

Function Selects
    Selects = Pick(2) & " " & Pick(5) & " " & Pick(250) & " " & Pick("b") & " " & Pick(50)
End Function

Function WithErr
    With Err
        .Number = 77
        WithErr = .Number
        .Clear
        WithErr = WithErr & "/" & .Number
    End With
End Function
