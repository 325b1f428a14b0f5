' A READ past the last DATA item ends the program with error 1006.
READ A
PRINT "a="; A
READ B
PRINT "not reached"
DATA 1
