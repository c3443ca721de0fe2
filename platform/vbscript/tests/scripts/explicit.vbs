'! --call Defined --call Undefined
Option Explicit
Dim known
known = 3

Function Defined
    Defined = known * 2
End Function

Function Undefined
    Dim local
    local = 1
    Undefined = local + unknownName
End Function
