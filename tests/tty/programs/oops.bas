REM A run-time error after some output.
PRINT "Before the error"
A = 1 / 0
PRINT "Never"
