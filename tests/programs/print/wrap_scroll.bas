' The 32 lines scroll the first eight away. A line that fills row 25 exactly
' scrolls once, not twice, so "after" follows it without an empty row; a
' full line higher up makes the next line start two rows further down.
FOR I = 1 TO 30
PRINT "line"; I
NEXT I
PRINT STRING$(80, "=")
PRINT "after"
LOCATE 3, 1
PRINT STRING$(80, "-")
PRINT "row 5"
