' Function arguments and array subscripts are full expressions, and calls
' and elements nest inside each other.
A$ = "HELLO": B$ = "WORLD"
PRINT LEFT$(A$ + B$, LEN(B$) + 2)
PRINT MID$(A$ + B$, 2 * 2, 3)
PRINT RIGHT$(LEFT$(B$, 4), 2)
PRINT INSTR(A$ + B$, "OW"); INSTR(6, A$ + B$, "O")
DIM V(10), W%(3)
FOR I = 0 TO 3: W%(I) = I * 2: NEXT
V(W%(2) + 1) = 7
PRINT V(5); V(W%(1) * 2 + 1)
PRINT LEN("ab" + "c") * (1 + 1)
PRINT ABS(-3 * 2); INT(7 / 2.5 + 0.5)
IF LEFT$(A$, 1) = "H" AND LEN(B$) = 5 THEN PRINT "both hold"
