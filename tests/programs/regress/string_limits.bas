' Every string a statement builds holds at most 2,048 characters: joins,
' array elements and temporaries are cut there, and a READ item longer
' than 255 characters arrives whole.
A$ = STRING$(2048, "x")
B$ = A$ + A$
PRINT "joined ="; LEN(B$)
PRINT "one more ="; LEN(B$ + "yz"); RIGHT$(B$ + "yz", 3)
DIM D$(2)
D$(1) = A$ + A$ + A$
PRINT "element ="; LEN(D$(1))
PRINT "element joined ="; LEN(D$(1) + D$(1))
PRINT "mid ="; LEN(MID$(D$(1), 10, 3000))
PRINT "instr past the cut ="; INSTR(D$(1) + "q", "q")
PRINT "four spaces ="; LEN(SPACE$(2000) + SPACE$(2000) + SPACE$(2000) + SPACE$(2000))
READ G$
PRINT "read item ="; LEN(G$); LEFT$(G$, 3)
DATA "abcxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
