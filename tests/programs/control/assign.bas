' Assignment converts between integer and float (toward zero, keeping the
' low 16 bits); LET is optional; an array target computes its subscript.
LET I% = 2.9
PRINT "I% = 2.9 gives"; I%
I% = -2.9
PRINT "I% = -2.9 gives"; I%
I% = 40000.7
PRINT "I% = 40000.7 gives"; I%
J% = 7: A = J%
PRINT "A = J% gives"; A
A$ = "text": B$ = A$
PRINT "B$ = A$ gives "; B$
B$ = ""
PRINT "empty ["; B$; "]"
DIM V(3)
K = 1: V(K + 1) = 5
PRINT "V(2) ="; V(2)
LET LET X = 3
PRINT "X ="; X
