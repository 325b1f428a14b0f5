' A string and a number joined by + or compared are error 261 (the run
' time would drop the number, or compare with the empty string); STR$,
' VAL, LEN and the string functions make the types agree.
A$ = "5": X = 5
PRINT "N is " + X
PRINT "5 = A$:"; 5 = A$
PRINT "A$ > X:"; A$ > X
IF A$ <> LEN(A$) THEN PRINT "differ"
B$ = A$ + LEFT$(A$, 1) + STR$(X)
IF VAL(A$) = X AND A$ = "5" THEN PRINT "fine"
Y = X + ASC(A$) + LEN(B$)
