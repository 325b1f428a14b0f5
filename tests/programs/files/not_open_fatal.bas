' Without SETERRLEVEL 5 a channel error ends the program with its number.
OPEN "a.txt" FOR OUTPUT AS #1
PRINT #1, "written before the error"
PRINT #2, "x"
PRINT "not reached"
