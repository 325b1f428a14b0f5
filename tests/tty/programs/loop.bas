REM Runs until it is ended from outside.
PRINT "Looping"
10 I = I + 1
GOTO 10
