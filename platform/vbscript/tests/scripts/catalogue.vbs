'! --procedures
' Only parameterless procedures are macros.
Sub FirstMacro
End Sub

Function TakesOne(a)
End Function

Private Sub second_Macro()
End Sub

Function Answer()
    Answer = 42
End Function

Sub TwoArgs(a, ByVal b)
End Sub
