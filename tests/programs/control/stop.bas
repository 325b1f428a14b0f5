' STOP ends the program at once with exit code 200.
PRINT "running"
STOP
PRINT "not reached"
