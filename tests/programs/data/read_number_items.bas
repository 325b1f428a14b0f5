' READ converts a number item as VAL does: blanks of every kind before it,
' a sign, digits with a point, an exponent; the rest of the item is ignored.
READ A, B, C, D, E, F
PRINT "tab 8 ="; A; " vs VAL"; VAL("	8")
PRINT "blank 12 ="; B
PRINT "-.5e1 ="; C
PRINT "1e ="; D
PRINT "3x ="; E
PRINT "e5 ="; F
DATA "	8", " 12", -.5e1, "1e", 3x, e5
