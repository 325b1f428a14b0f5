PRINT "main before"
REM $INCLUDE: 'inc_part.bas'
PRINT "main after"
' $INCLUDE: 'inc_part.bas'
PRINT "end"
