' Typed accented letters arrive as code page 437 (the terminal sends
' UTF-8); a character code page 437 lacks is dropped.
INPUT "Name"; N$
PRINT "Hello "; N$; ", length"; LEN(N$)
FOR I = 1 TO LEN(N$)
PRINT ASC(MID$(N$, I, 1));
NEXT I
PRINT
PRINT "Key?"
waitkey:
K$ = INKEY$
IF K$ = "" THEN GOTO waitkey
PRINT "Key code"; ASC(K$)
