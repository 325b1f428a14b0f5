' Integer arithmetic on two constants that loses what was written gets a
' note; notes are not counted and the program compiles as it stands.
PRINT "9 / 5 ="; 9 / 5
PRINT "9.0 / 5 ="; 9.0 / 5
X% = 200 * 200
PRINT "200 * 200 ="; X%
PRINT "10 / 5 ="; 10 / 5; " 200 * 100 ="; 200 * 100
N = 9
PRINT "N / 5 ="; N / 5
