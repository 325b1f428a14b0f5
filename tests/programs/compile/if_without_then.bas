' A single-line IF without its THEN is one error that says so, listed once;
' the statements after the missing THEN are still checked (the LOCATE is
' the second error), and a block IF needs no keyword to be found.
X = 3
IF X = 3 PRINT "three"
IF X = 3 AND X < 4 GOTO done ELSE LOCATE
IF (X = 3) PRINT "x": PRINT "y"
IF X = 3 THEN PRINT "with THEN"
IF X = 4
PRINT "block"
END IF
done:
