' An element built by appending to itself, one term or several a
' statement: the characters in order, whatever its length, and a
' subscript outside the array reported at its statement.
DIM W$(5)
A$ = "ABCDEFGHIJ"
FOR I% = 0 TO 5
FOR K% = 1 TO 2 * I%
W$(I%) = W$(I%) + MID$(A$, K%, 1)
W$(I%) = W$(I%) + "<" + MID$(A$, 11 - K%, 2) + ">"
NEXT K%
NEXT I%
FOR I% = 0 TO 5
PRINT W$(I%); LEN(W$(I%)); INSTR(W$(I%), "<HI>")
NEXT I%
T$ = W$(5)
W$(5) = W$(5) + T$
PRINT LEN(W$(5)); RIGHT$(W$(5), 12); MID$(T$, 1, 6)
I% = 6
W$(I%) = W$(I%) + "X"
PRINT "NOT REACHED"
