PRINT "WAITING"
keys:
K$ = INKEY$
IF K$ = "" THEN GOTO keys
PRINT "GOT "; K$
