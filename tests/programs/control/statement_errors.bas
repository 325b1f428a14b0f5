' Malformed control statements are compile errors, each on its own line.
FOR = 1 TO 2
FOR I = 1
FOR I = TO 5
FOR A$ = 1 TO 2
GOTO
IF THEN PRINT "x"
NEXT
A$ = 5
X = "literal"
ELSE
END IF
