REM $INCLUDE: 'defs.bi'
PRINT "T ="; T
