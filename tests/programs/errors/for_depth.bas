' A subroutine that calls itself from inside its loop keeps every loop
' active; the 51st active loop has no level left.
FOR K = 1 TO 1
GOSUB deeper
NEXT K
END
deeper:
N = N + 1
IF N = 50 THEN PRINT "loops active:"; N
FOR I = 1 TO 1
GOSUB deeper
NEXT I
RETURN
