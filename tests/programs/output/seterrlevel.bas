' SETERRLEVEL 5 traps a division by zero and a READ past the data into ERR.
SETERRLEVEL 5
X = 1 / 0
PRINT "err="; ERR; "x="; X
ERR = 0
READ A
PRINT "a="; A; "err="; ERR
READ B
PRINT "b="; B; "err="; ERR
DATA 7
