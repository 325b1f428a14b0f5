' ? for PRINT, NEXT with a list of variables, LET everywhere.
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
