SETERRLEVEL 5
DIM A(3)
A(3) = 1.5
PRINT "A(3) ="; A(3)
I% = 4
A(I%) = 2
PRINT "never printed"
