'! --call Runaway --call StillAlive
Function Down(n)
    Down = Down(n + 1)
End Function

Function Runaway
    Runaway = Down(0)
End Function

Function StillAlive
    StillAlive = "yes"
End Function
