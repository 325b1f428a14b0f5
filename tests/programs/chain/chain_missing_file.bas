' CHAIN to a program that is not there ends the run with initialization
' error 235 after what was printed before it.
PRINT "going"
CHAIN "nothere.EXE"
PRINT "not reached"
