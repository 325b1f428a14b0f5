' A plus sign before an operand leaves it as it is, also after an operator.
PRINT "+5 ="; +5
PRINT "2 * +3 ="; 2 * +3
PRINT "3 ++ 4 ="; 3 ++ 4
PRINT "2 ^ +2 ="; 2 ^ +2
PRINT "1E+2 ="; 1E+2
