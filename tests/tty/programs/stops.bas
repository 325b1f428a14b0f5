REM STOP ends the run with exit code 200 once a key is typed.
PRINT "Type a key to stop"
10 IF INKEY$ = "" THEN GOTO 10
STOP
