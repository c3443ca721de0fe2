'! --call Plain --call Element --call Expression --call ByValCopy --call Recursion
Sub Bump(x)
    x = x + 1
End Sub

Sub BumpByVal(ByVal x)
    x = x + 1
End Sub

Function Plain
    Dim a, b
    a = 1 : b = 1
    Bump a
    BumpByVal b
    Plain = a & " " & b
End Function

Function Element
    Dim arr(2)
    arr(1) = 10
    Bump arr(1)
    Call Bump(arr(2))
    Element = arr(1) & " " & arr(2)
End Function

Function Expression
    Dim a
    a = 5
    Bump (a)
    Bump a + 0
    Call Bump((a))
    Expression = a
End Function

Function ByValCopy
    Dim arr(1), copy
    arr(0) = "x"
    copy = arr
    copy(0) = "y"
    ByValCopy = arr(0) & copy(0)
End Function

Function Sum(n)
    If n = 0 Then
        Sum = 0
    Else
        Sum = n + Sum(n - 1)
    End If
End Function

Function Recursion
    Recursion = Sum(100)
End Function
