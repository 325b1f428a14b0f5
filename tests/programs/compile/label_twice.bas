10 PRINT "first"
GOTO 20
10 PRINT "second"
20 PRINT "done"
