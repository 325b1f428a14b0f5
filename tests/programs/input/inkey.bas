' INKEY$ gives one character for a key, and CHR$(0) followed by the code
' for a special key: Left is 75, Shift+F1 84, Ctrl+Home 119.
FOR N = 1 TO 4
10 K$ = INKEY$
IF K$ = "" THEN GOTO 10
IF LEN(K$) = 1 THEN PRINT "char"; ASC(K$) ELSE PRINT "special"; ASC(MID$(K$, 2, 1)); ASC(K$)
NEXT N
