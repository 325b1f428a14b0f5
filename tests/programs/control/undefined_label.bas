' A jump to a label that is never defined, and a FOR without NEXT, are
' reported by the link pass; no executable is made.
PRINT "start"
GOSUB nowhere
IF 1 = 1 THEN GOTO 999
FOR I = 1 TO 3
PRINT I
