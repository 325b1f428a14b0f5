' Number texts: seven significant digits, no trailing zeros, the exponent
' form below 1e-4 and from 1e7 on; a blank before a number that is not
' negative and one after every number.
PRINT "0 ="; 0
PRINT "1.5 ="; 1.5
PRINT "-2.25 ="; -2.25
X = 1
PRINT "1/3 ="; X / 3
PRINT "0.1 ="; 0.1
PRINT "1234567 ="; 1234567
PRINT "12345678 ="; 12345678
PRINT "0.0001 ="; 0.0001
PRINT "0.00001 ="; 0.00001
PRINT "1E20 ="; 1E20
PRINT "100000 ="; 100000
PRINT 5; -5; 0
A% = 7
PRINT "A% ="; A%; "next"
B% = -32768
PRINT "B% ="; B%
