' A minus right after another operator negates the operand that follows.
A = 3: B = 2
PRINT "A*-B ="; A * -B
PRINT "2^-1 ="; 2 ^ -1
PRINT "A--B ="; A - -B
PRINT "A+-B ="; A + -B
PRINT "-A*B ="; -A * B
PRINT "-2^2 ="; -2 ^ 2
PRINT "A*-(B+1) ="; A * -(B + 1)
X = -1
IF X = -1 THEN PRINT "X = -1 holds"
