' DEF FN: single-line functions with their own parameters.
DEF FNA(X) = X * X + 1
DEF FNB$(A$, N) = LEFT$(A$, N) + "!"
DEF FNPI = 3.14159
DEF FNH(X, Y) = SQR(X * X + Y * Y)
DEF FNC(X) = FNA(X) - X
X = 10: Y = 2
PRINT "FNA(3) ="; FNA(3); " X ="; X
PRINT "FNA(FNA(2)) ="; FNA(FNA(2))
PRINT "FNA(Y + 1) * 2 ="; FNA(Y + 1) * 2
PRINT "FNB$ = "; FNB$("HELLO", 2); " FNPI ="; FNPI
PRINT "FNH(3, 4) ="; FNH(3, 4); " FNC(3) ="; FNC(3)
IF FNA(2) = 5 THEN PRINT "in a condition"
FOR I = 1 TO FNA(1): PRINT I;: NEXT I
PRINT
