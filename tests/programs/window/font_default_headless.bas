' "Make Current Font Default" read from stdin (ESC _ font default ESC \)
' writes the cell, 8 x 16 without a window, into the four cell bytes of the
' program file (the test runs this program as prog.EXE).
GOSUB SHOWCELL
WAITDOT:
IF INKEY$ <> "." THEN GOTO WAITDOT
GOSUB SHOWCELL
END

SHOWCELL:
OPEN "prog.EXE" FOR BINARY AS #1
C$ = SPACE$(4)
GET #1, 19996, C$
CLOSE #1
PRINT "cell bytes:"; ASC(MID$(C$, 1, 1)); ASC(MID$(C$, 2, 1)); ASC(MID$(C$, 3, 1)); ASC(MID$(C$, 4, 1))
RETURN
