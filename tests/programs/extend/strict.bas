REM $STRICT
' The dialect alone: every extension gets the dialect's own diagnostic.
PRINT SQR(2)
X = LOG(10)
ON X GOTO 10, 20
WHILE X < 3
WEND
DEF FNA(X) = X + 1
RANDOMIZE 5
? "HELLO"
FOR I = 1 TO 2: FOR J = 1 TO 2: NEXT J, I
10 PRINT "END"
20 LOG = 1
