' Block IF with ELSEIF and ELSE: the first true branch runs, then the code
' after END IF. Only -1 counts as true.
FOR I = 1 TO 4
  IF I = 1 THEN
    PRINT I; "one"
  ELSEIF I = 2 THEN
    PRINT I; "two"
  ELSEIF I = 3 THEN
    PRINT I; "three"
  ELSE
    PRINT I; "other"
  END IF
NEXT I
IF 0 THEN
  PRINT "never"
END IF
T = 1
IF T THEN
  PRINT "1 is not true"
ELSE
  PRINT "1 is false"
END IF
IF 1 < 2 THEN
  IF "a" < "b" THEN
    PRINT "nested"
  END IF
END IF
PRINT "done"
