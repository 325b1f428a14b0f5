' Operators reduce in a fixed order, each completely before the next:
' ^ / * \ - + then the comparisons, AND and OR. So / binds tighter than *
' and - tighter than +, which shows with integer division.
PRINT "2+3*4 ="; 2 + 3 * 4
PRINT "10-4+3 ="; 10 - 4 + 3
PRINT "10-4-3 ="; 10 - 4 - 3
PRINT "2^3^2 ="; 2 ^ 3 ^ 2
PRINT "2*3^2 ="; 2 * 3 ^ 2
PRINT "(2+3)*4 ="; (2 + 3) * 4
PRINT "((1+2)*(3+4)) ="; ((1 + 2) * (3 + 4))
PRINT "7*3/2 ="; 7 * 3 / 2
PRINT "(7*3)/2 ="; (7 * 3) / 2
A = 8: B = 4: C = 2
PRINT "A/B*C ="; A / B * C
PRINT "A*B/C ="; A * B / C
PRINT "A-B+C ="; A - B + C
PRINT "1+2=3 ="; 1 + 2 = 3
PRINT "1<2 AND 3<2 ="; 1 < 2 AND 3 < 2
PRINT "1<2 OR 3<2 ="; 1 < 2 OR 3 < 2
PRINT "12 AND 10 ="; 12 AND 10
