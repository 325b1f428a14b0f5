' The string functions, each result between brackets.
A$ = "ABCDE"
PRINT "LEFT$(A$,2)=["; LEFT$(A$, 2); "] LEFT$(A$,9)=["; LEFT$(A$, 9); "] LEFT$(A$,0)=["; LEFT$(A$, 0); "]"
PRINT "RIGHT$(A$,2)=["; RIGHT$(A$, 2); "] RIGHT$(A$,9)=["; RIGHT$(A$, 9); "]"
PRINT "MID$(A$,2,3)=["; MID$(A$, 2, 3); "] MID$(A$,4,10)=["; MID$(A$, 4, 10); "] MID$(A$,6,2)=["; MID$(A$, 6, 2); "]"
PRINT "INSTR=["; INSTR("ABCABC", "BC"); "] from 3=["; INSTR(3, "ABCABC", "BC"); "] empty=["; INSTR("ABC", ""); "] none=["; INSTR("AB", "ABC"); "]"
PRINT "UCASE$=["; UCASE$("aBz1"); "] LEN=["; LEN(A$); "] ASC=["; ASC("A"); "]"
X = 1
PRINT "STR$(5)=["; STR$(5); "] STR$(-2.5)=["; STR$(-2.5); "] STR$(1/3)=["; STR$(X / 3); "] STR$(1E10)=["; STR$(1E10); "]"
PRINT "VAL=["; VAL("12abc"); VAL(" 3.5"); VAL("1e3"); VAL("abc"); "]"
PRINT "CHR$(321)=["; CHR$(321); "] STRING$(3,65)=["; STRING$(3, 65); "] STRING$(3,AB)=["; STRING$(3, "AB"); "]"
PRINT "SPACE$(3)=["; SPACE$(3); "] LEN(SPACE$(5000))=["; LEN(SPACE$(5000)); "]"
' Counts below 0 and starts below 1 give the empty string; INSTR starts at 1.
PRINT "LEFT$(A$,-1)=["; LEFT$(A$, -1); "] MID$(A$,0,2)=["; MID$(A$, 0, 2); "] SPACE$(-2)=["; SPACE$(-2); "] INSTR(-3)=["; INSTR(-3, A$, "B"); "]"
' The MID$ statement replaces characters in place; the length stays.
B$ = "ABCDE": MID$(B$, 2, 3) = "XY": PRINT "MID$ 2,3=XY ["; B$; "]"
B$ = "ABCDE": MID$(B$, 4, 5) = "XYZ": PRINT "MID$ 4,5=XYZ ["; B$; "]"
B$ = "ABCDE": MID$(B$, 7, 1) = "X": PRINT "MID$ 7,1=X ["; B$; "]"
