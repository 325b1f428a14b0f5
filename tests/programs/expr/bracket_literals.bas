' Literals holding brackets and parentheses inside a function's or an
' array's arguments are text like any other, to the left of an operator too.
DIM T$(3)
T$(2) = "]"
A$ = LEFT$(")[", 2) + "X"
PRINT A$
B$ = MID$("A[B", 2, 1) + "Y" + LEFT$("]", 1)
PRINT B$
PRINT LEN(")[") + 1; INSTR("x[y", "[") * 2
PRINT T$(LEN("[(")) + T$(2)
DEF FNB$(A$, N) = LEFT$(A$, N) + "!"
PRINT FNB$(")[", 2) + "?"
