' A string compared with a number compares with the empty string, whatever
' string the comparison before it saw.
A$ = "5": E$ = ""
X = 5
PRINT "5 = A$:"; 5 = A$
PRINT "A$ = 1.5:"; A$ = 1.5
PRINT "A$ = X:"; A$ = X
PRINT "A$ > X:"; A$ > X
PRINT "E$ = X:"; E$ = X
PRINT "A$ = LEN(A$):"; A$ = LEN(A$)
