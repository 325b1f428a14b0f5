' PRINT # and WRITE #: zones, numbers, separators and the line ends.
OPEN "p.txt" FOR OUTPUT AS #1
PRINT #1, "A", "B"
PRINT #1, 5; -3
PRINT #1, 1.5; -0.25; 1E+20; 100000
I% = -7: J% = 12
PRINT #1, I%; J%
PRINT #1, "semi"; "colon";
PRINT #1, "end"
PRINT #1, "1234567890123456", "x"
PRINT #1, "z", "", "zone 15"
PRINT #1, STRING$(71, 45), "at 72", "no zone"
PRINT #1,
PRINT #1, "TAB moves the screen"; TAB(30); "not the file"
PRINT #1, "line" + CHR$(10) + "feed"
PRINT "LOC ="; LOC(1)
WRITE #1, "x", 2.5
WRITE #1, "a, b", -1, I%, "", "q"
WRITE #1, 3;
WRITE #1, "after a semicolon"
CLOSE #1
PRINT "done"
