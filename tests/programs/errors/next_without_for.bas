' A GOTO into the body of a loop skips its FOR: the NEXT finds no active
' loop.
GOTO inside
FOR I = 1 TO 3
inside:
PRINT "in body"
NEXT I
PRINT "never printed"
