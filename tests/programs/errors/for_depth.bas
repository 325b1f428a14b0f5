' A subroutine that returns from inside its loop leaves the loop active;
' the 51st active loop has no level left.
again:
N = N + 1
IF N = 50 THEN PRINT "loops active:"; N
GOSUB find
GOTO again
find:
FOR K = 1 TO 10
  RETURN
NEXT K
