' Strings of 4 to 8 characters compared where they lie: shorter is less,
' and of equal lengths the first different character decides, a code
' above 127 greater than any below it, at every position.
DIM A$(50)
N% = 0
FOR L% = 4 TO 8
B$ = LEFT$("ABCDEFGH", L%)
N% = N% + 1: A$(N%) = B$
FOR P% = 1 TO L%
N% = N% + 1: A$(N%) = LEFT$(B$, P% - 1) + CHR$(200) + MID$(B$, P% + 1, 8)
NEXT P%
NEXT L%
FOR I% = 1 TO N%
R$ = ""
FOR J% = 1 TO N%
IF A$(I%) < A$(J%) THEN R$ = R$ + "<"
IF A$(I%) = A$(J%) THEN R$ = R$ + "="
IF A$(I%) > A$(J%) THEN R$ = R$ + ">"
NEXT J%
PRINT R$
NEXT I%
' Sorted by swaps through a variable, each string reusing its block.
FOR I% = 1 TO N% - 1
FOR J% = 1 TO N% - I%
IF A$(J%) <= A$(J% + 1) THEN GOTO 100
T$ = A$(J%): A$(J%) = A$(J% + 1): A$(J% + 1) = T$
100 NEXT J%
NEXT I%
FOR I% = 1 TO N%
PRINT ASC(MID$(A$(I%) + " ", 1, 1)); LEN(A$(I%)); INSTR(A$(I%), CHR$(200)); 
NEXT I%
PRINT
