' A record field laid over an element of a string array stays on an element
' of that array when the array is given another shape by DIM again: a GET
' fills the element at the same place in the new array, or none when the
' array is now too small, and never the array's dimension headers.
DIM A$(5)
OPEN "r.dat" FOR RANDOM AS #1 LEN = 8
FIELD #1, 4 AS A$(0), 4 AS B$
LSET A$(0) = "ABCD": LSET B$ = "EFGH"
PUT #1, 1
DIM A$(2, 2, 2)
A$(0, 0, 0) = "X": A$(2, 2, 2) = "Y"
GET #1, 1
PRINT A$(0, 0, 0); " "; A$(2, 2, 2); " "; B$
A$(1, 2, 0) = "Z"
PRINT A$(1, 2, 0)
' A second FIELD adds its entries: A$(2, 2, 2) has no place in A$(1), A$(0)
' still gets the first FIELD's bytes.
FIELD #1, 4 AS A$(2, 2, 2), 4 AS B$
DIM A$(1)
A$(0) = "P": A$(1) = "Q"
GET #1, 1
PRINT A$(0); A$(1); " "; B$
CLOSE
