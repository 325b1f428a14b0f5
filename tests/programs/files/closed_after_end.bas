' END in the middle of the program closes every channel like CLOSE.
OPEN "e.txt" FOR OUTPUT AS #1
PRINT #1, "before END";
IF 1 = 1 THEN END
PRINT #1, "not reached"
