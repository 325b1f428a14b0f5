GOSUB sub1
PRINT "back once"
RETURN
sub1:
PRINT "in sub1"
RETURN
