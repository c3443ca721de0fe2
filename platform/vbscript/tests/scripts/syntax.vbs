'! --procedures
Sub Good
End Sub
Sub Bad
    If x Then
End Sub
