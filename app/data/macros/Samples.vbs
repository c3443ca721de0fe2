' Sample macros over the Application object. Each Sub without parameters is a macro: it is
' listed in Macro > Macros... and can be bound to a key. Switch "Load samples" off in that
' dialog to leave this file out; copy a macro into a file of your own to change it.

' Lists the open views in the macro output pane.
Sub SampleListViews
    Dim i
    Application.ClearMacroOutput
    Application.WriteMessage "Open views: " & Application.ViewCount
    For i = 0 To Application.ViewCount - 1
        Application.WriteMessage Application.GetView(i).Path
    Next
End Sub

' Shows the time as the program formats it.
Sub SampleShowTime
    MsgBox "It is " & Application.TimeDateString, vbInformation, "Sample"
End Sub

' Asks for a file and opens it.
Sub SampleOpenFile
    Dim path
    path = InputBox("File to open:", "Sample")
    If path <> "" Then Application.Open path
End Sub

' Puts the views side by side.
Sub SampleArrangeWindows
    Application.ArrangeWindows 1
End Sub
