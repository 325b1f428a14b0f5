' The serial statement this build does not compile yet: it is named in a
' warning and leaves nothing behind, and the statements around it still
' compile and run.
PRINT "before"
X = 1: SETCOM #1, "9600,N,8,1": PRINT "X ="; X
PRINT "after"
