'! --stop-after 200
Dim n
On Error Resume Next
Do
    n = n + 1
Loop
