10 PRINT "line 10 is a label"
IF X = 0 THEN X = 1: GOTO 10
REM $INCLUDE: 'inc_bom.bas'
