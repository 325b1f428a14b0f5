REM WINDOWS NAME "Oops"
PRINT "Before the error"
A$ = ""
X = ASC(A$)
PRINT "Not reached"
