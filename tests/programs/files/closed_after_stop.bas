' STOP ends the program; its files still get their last bytes and the end
' mark.
OPEN "s.txt" FOR OUTPUT AS #1
OPEN "a.txt" FOR APPEND AS #2
PRINT #1, "before STOP"
WRITE #2, 1, 2
STOP
PRINT #1, "not reached"
