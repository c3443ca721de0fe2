'! --call Promotion --call Precedence --call Mixed --call Nulls --call Logic --call Literals --call Kinds
Function Promotion
    Dim a, b, c
    a = 32767 + 1
    b = 2147483647 + 1
    c = 200 * 200
    Promotion = a & " " & b & " " & c & " " & (True + True) & " " & (5 \ 2) & " " & (-7 Mod 3) & " " & (2 ^ 10)
End Function

Function Precedence
    Precedence = (-2 ^ 2) & " " & (2 + 3 * 4) & " " & (10 - 4 - 3) & " " & (7 \ 2 * 2) & " " & (1 + 2 & 3) & " " & (Not 1 = 2)
End Function

Function Mixed
    Dim s
    s = (1 < "a") & " " & ("10" < "9") & " " & (10 < 9) & " " & (Empty = 0) & " " & (Empty = "") & " " & ("a" + "b") & " " & ("3" + 4)
    Mixed = s
End Function

Function Nulls
    Dim n
    n = Null + 1
    Nulls = IsNullText(n) & " " & IsNullText(Null = Null) & " " & ("x" & Null) & " " & IsNullText(Null And False)
End Function

Function IsNullText(v)
    If v Then
        IsNullText = "true"
    ElseIf Not v Then
        IsNullText = "false"
    Else
        IsNullText = "neither"
    End If
End Function

Function Logic
    Logic = (6 And 3) & " " & (6 Or 3) & " " & (6 Xor 3) & " " & (True Eqv False) & " " & (False Imp True) & " " & (Not 0)
End Function

Function Literals
    Literals = &HFF & " " & &HFFFF & " " & &O17 & " " & 1.5E3 & " " & .25 & " " & "say ""hi""" & " " & #2/29/2024#
End Function

Function Kinds
    Kinds = Array3(1, 40000, 3000000000)
End Function

Function Array3(a, b, c)
    Array3 = (a * 1) & "/" & (b * 1) & "/" & (c * 1)
End Function
