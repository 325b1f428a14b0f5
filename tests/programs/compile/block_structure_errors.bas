' A block IF with a second ELSE, an ELSEIF after its ELSE, and loops that
' cross a block IF are errors, not code that runs once or never.
IF X = 1 THEN
  PRINT "one"
ELSE
  PRINT "other"
ELSE
  PRINT "again"
END IF
IF X = 2 THEN
  PRINT "two"
ELSE
  PRINT "other"
ELSEIF X = 3 THEN
  PRINT "three"
END IF
FOR I = 1 TO 3
  IF I = 2 THEN
NEXT I
  END IF
IF X = 4 THEN
  FOR J = 1 TO 3
END IF
  NEXT J
FOR K = 1 TO 3: IF K = 2 THEN PRINT "two": NEXT K
