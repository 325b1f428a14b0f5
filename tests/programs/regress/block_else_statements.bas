' Statements on the line of a block ELSE, or after the THEN of a block
' ELSEIF, are the first statements of that branch; ELSE IF opens an IF of
' its own inside the ELSE branch.
FOR X = 1 TO 4
  IF X = 1 THEN
    PRINT X; "one"
  ELSEIF X = 2 THEN PRINT X; "two": PRINT "  still two"
  ELSE PRINT X; "else";: PRINT " more"
    PRINT "  after else line"
  END IF
  IF X < 3 THEN
    PRINT X; "small"
  ELSE IF X = 3 THEN
      PRINT X; "three"
    ELSE 100
    END IF
  END IF
  GOTO 200
100 PRINT X; "at 100"
200 NEXT X
