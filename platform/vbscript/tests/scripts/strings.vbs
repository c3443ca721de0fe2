'! --call Appends --call Grown
Function Appends
    Dim s, n, z, t, k
    s = "a" : n = 5 : z = Null : k = 1
    s = s & "b"
    s = s & n
    s = s & z
    s = s & s
    t = t & "x"
    k = k & "2"
    Appends = s & "|" & t & "|" & k & (k + 1)
End Function

Function Grown
    Dim i, s
    For i = 1 To 1000
        s = s & "x"
    Next
    Grown = (s = String1000()) & " " & (s < s & "y")
End Function

Function String1000
    Dim i
    For i = 1 To 10
        String1000 = String1000 & "xxxxxxxxxx"
    Next
    String1000 = String1000 & String1000
    String1000 = String1000 & String1000 & String1000 & String1000 & String1000
End Function
