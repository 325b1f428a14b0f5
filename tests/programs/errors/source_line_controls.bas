' The source line an error message quotes shows a control byte of a string
' literal as the screen's picture for it, not as the byte itself.
PRINT "before"
T$ = "]0;taken": A = 1 / 0
