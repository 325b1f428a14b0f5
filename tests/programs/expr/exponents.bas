' A sign right after the E of a number belongs to the number.
PRINT "1E-3 ="; 1E-3
PRINT "2.5E+2 ="; 2.5E+2
PRINT "1E3-1 ="; 1E3-1
PRINT "1E-3*1000 ="; 1E-3 * 1000
E = 5
PRINT "E-3 ="; E-3
