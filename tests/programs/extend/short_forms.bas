' ? for PRINT, NEXT with a list of variables, LET everywhere, RESTORE alone.
? "question mark"
?"no blank"; 1 + 1
FOR I = 1 TO 2: FOR J = 1 TO 3: ? I * 10 + J;: NEXT J, I
?
FOR I = 1 TO 2
FOR J = 1 TO 2
? I; J;
NEXT J, I
?
IF -1 THEN LET Q = 4 ELSE LET Q = 5
10 LET A$ = "X"
L1: LET C = 5
? Q; A$; C
DATA 1, 2
READ A, B
RESTORE
READ C
PRINT "RESTORE alone:"; A; B; C
