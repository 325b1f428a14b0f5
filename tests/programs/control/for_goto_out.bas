' A GOTO out of an inner loop to the outer NEXT drops the inner loop; the
' outer loop goes on.
FOR I = 1 TO 3
  FOR J = 1 TO 3
    IF J = 2 THEN GOTO nexti
    PRINT I; J
  NEXT J
nexti:
NEXT I
PRINT "done"; I
