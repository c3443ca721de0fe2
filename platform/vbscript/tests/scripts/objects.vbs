'! --call RoundTrips --call Arrays --call Objects --call Caught --call Misuse --call Uncaught --call Globals
Function RoundTrips
    Dim m, s
    Set m = Application.CreateMarshalTest()
    m.StringValue = "caf" & ChrW(233)
    m.DoubleValue = 2.5
    m.IntValue = -7
    m.BoolValue = True
    m.Int64Value = 123456
    m.UIntValue = 5
    s = m.StringValue & "," & m.StringRetFunction & "|" & m.DoubleValue & "," & m.DoubleRetFunction
    s = s & "|" & m.IntValue & "," & m.IntRetFunction() & "|" & m.BoolValue & "," & m.BoolRetFunction
    s = s & "|" & m.Int64Value & "," & m.Int64RetFunction & "|" & m.UIntValue & "," & m.UIntRetFunction & "|" & m.EnumRetFunction
    s = s & "|" & TypeName(m) & " " & VarType(m) & " " & IsObject(m) & " " & TypeName(m.IntValue) & " " & TypeName(m.StringValue)
    RoundTrips = s
End Function

Function Arrays
    Dim m, s, e, a(2), grid(1, 1)
    Set m = CreateMarshalTest
    m.IntValueArray = Array(1.9, "x", -1.9)
    s = Join(m.IntValueArray, ",") & "|" & UBound(m.IntArrayRetFunction) & "|" & m.IntValueArray(1)
    m.Int64ValueArray = Array(1, 2, 2 ^ 40)
    For Each e In m.Int64ArrayRetFunction
        s = s & " " & e & ":" & TypeName(e)
    Next
    a(0) = "one" : a(1) = 2 : a(2) = 3.5
    m.StringValueArray = a
    s = s & "|" & Join(m.StringArrayRetFunction, "+") & ":" & LBound(m.StringValueArray)
    m.DoubleValueArray = Array(0.5, "1.25", 3)
    s = s & "|" & Join(m.DoubleArrayRetFunction, " ")
    m.BoolValueArray = Array(True, 0, 5)
    s = s & "|" & Join(m.BoolArrayRetFunction, " ")
    ' A null array reads as an array without elements.
    m.StringValueArray = Array()
    s = s & "|" & IsArray(m.StringValueArray) & UBound(m.StringArrayRetFunction)
    grid(1, 1) = "x"
    m.IntArrayInputFunction grid
    Arrays = s
End Function

Function Objects
    Dim g, m, s, same
    Set g = CreateGraphData()
    Set m = CreateMarshalTest()
    With g
        .Title = "Load"
        .Type = 3
        s = .Title & " " & .Type & " " & TypeName(g)
    End With
    Set same = m
    s = s & "|" & (same Is m) & (m Is g) & (Nothing Is Nothing) & (g Is Nothing)
    On Error Resume Next
    ' Both forms reach the put of the object property: its class refuses another class alike.
    Set g.XAxis = m
    s = s & "|" & Err.Description : Err.Clear
    g.XAxis = m
    s = s & "|" & Err.Description : Err.Clear
    g.XAxis = Nothing
    s = s & "|" & Err.Description : Err.Clear
    Objects = s
End Function

Function Caught
    Dim g, a
    On Error Resume Next
    Set g = CreateGraphData()
    Set a = g.XAxis
    Caught = Err.Number & " " & Hex(Err.Number) & " [" & Err.Source & "] " & Err.Description & " " & IsEmpty(a)
End Function

Function Misuse
    Dim m, s, x, r
    On Error Resume Next
    Set m = CreateMarshalTest()
    r = m.NoSuchMember
    s = Err.Number : Err.Clear
    m.StringInputFunction "a", "b"
    s = s & " " & Err.Number : Err.Clear
    x = 5
    r = x.Anything
    s = s & " " & Err.Number : Err.Clear
    Set x = Nothing
    r = x.Anything
    s = s & " " & Err.Number : Err.Clear
    r = m
    s = s & " " & Err.Number : Err.Clear
    m.IntValue = "abc"
    s = s & " " & Err.Number : Err.Clear
    r = CreateObject("Vuna.MarshalTest")
    s = s & " " & Err.Number : Err.Clear
    Misuse = s
End Function

Sub Uncaught
    Dim g
    Set g = CreateGraphData()
    WriteMessage "before"
      g.YAxis.Label = "never"
    WriteMessage "after"
End Sub

Function Globals
    WriteMessage "plain"
    Application.WriteMessage "through the item", 1
    Call WriteMessage("with Call")
    Sleep 1
    Globals = TypeName(Application) & " " & IsObject(ScriptHost)
End Function
