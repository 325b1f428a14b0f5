' Numeric INPUT: a field ends at a comma or at Enter, so 1,2 and 1 Enter 2
' both fill two numbers on one screen line; text after a number is ignored,
' text that is no number stores 0, and an integer keeps the low 16 bits.
INPUT A, B
PRINT "A+B ="; A + B
INPUT A, B
PRINT "A+B ="; A + B
INPUT "12abc"; N
PRINT "N ="; N
INPUT "abc"; N
PRINT "N ="; N
INPUT "int"; I%
PRINT "I% ="; I%
INPUT "sci", X
PRINT "X ="; X
