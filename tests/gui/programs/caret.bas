REM WINDOWS NAME "Caret"
REM The cursor mark after X; a key switches it off (LOCATE , , 0) and a
REM second key writes Y below.
PRINT "X";
10 IF INKEY$ = "" THEN GOTO 10
LOCATE 1, 2, 0
20 IF INKEY$ = "" THEN GOTO 20
LOCATE 2, 1, 0
PRINT "Y";
30 IF INKEY$ = "" THEN GOTO 30
