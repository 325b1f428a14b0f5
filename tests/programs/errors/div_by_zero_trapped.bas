SETERRLEVEL 5
X = 7 / 0
PRINT "X ="; X; " ERR ="; ERR
I% = 9
J% = I% \ 0
PRINT "J% ="; J%; " ERR ="; ERR
ERR = 0
READ A$
PRINT "out of data: ERR ="; ERR; " A$ = ["; A$; "]"
SETERRLEVEL 6
PRINT "level 6 traps nothing"
Y = 1 / 0
PRINT "never printed"
