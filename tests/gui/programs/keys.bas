REM WINDOWS NAME "Keys"
REM Shows the code of every key until q, then reads a line with INPUT.
PRINT "Ready"
10 A$ = INKEY$: IF A$ = "" THEN GOTO 10
IF LEN(A$) = 2 THEN PRINT "0,"; ASC(MID$(A$, 2, 1)) ELSE PRINT ASC(A$)
IF A$ <> "q" THEN GOTO 10
INPUT "Name"; N$
PRINT "Hello "; N$; "!"
