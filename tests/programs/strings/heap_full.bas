' Filling the string heap: the assignment that needs more room than the
' heap can grow to ends the run with error 501; the strings stored before
' it are whole.
DIM W$(200)
A$ = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
FOR K% = 1 TO 4
A$ = A$ + A$
NEXT K%
PRINT "LEN(A$) ="; LEN(A$)
FOR I% = 1 TO 200
W$(I%) = A$
IF (I% \ 10) * 10 = I% THEN PRINT I%; W$(I% - 1) = A$; MID$(W$(I%), 570, 7)
NEXT I%
