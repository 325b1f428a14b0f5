' chained to by first.bas
PRINT "SECOND"
S = 5
PRINT "S ="; S
