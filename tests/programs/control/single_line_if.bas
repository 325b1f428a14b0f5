' IF ... THEN ... ELSE on one line: the rest of the line belongs to the IF,
' a line number after THEN or ELSE is a GOTO, nested IFs get their own
' END IF, and a colon right after THEN makes a block IF.
A = 1: B = 0
IF A = 1 THEN PRINT "a true" ELSE PRINT "a false"
IF B = 1 THEN PRINT "b true" ELSE PRINT "b false"
IF A = 1 THEN PRINT "first": PRINT "second" ELSE PRINT "no"
IF B = 1 THEN PRINT "no": PRINT "no" ELSE PRINT "else one": PRINT "else two"
IF A = 1 THEN IF B = 1 THEN PRINT "ab" ELSE PRINT "a not b"
IF A = 1 THEN 100
PRINT "skipped"
100 PRINT "at 100"
IF B = 1 THEN 200 ELSE 300
200 PRINT "at 200"
300 PRINT "at 300"
IF A = 1 THEN: PRINT "block form"
END IF
IF -1 THEN PRINT "-1 is true"
IF A THEN PRINT "1 is not true"
PRINT "end"
