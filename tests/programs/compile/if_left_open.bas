PRINT "start"
IF 1 THEN
PRINT "in the IF"
