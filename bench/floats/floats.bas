10 REM Float arithmetic: a polynomial summed in exact binary fractions
20 S = 0: C = 0
30 FOR R = 1 TO 5000
40 FOR I = 1 TO 1000
50 X = I * 0.25
60 Y = X * X / 8 - X / 2 + 1.5
70 S = S + Y
80 IF S >= 8192 THEN S = S - 8192: C = C + 1
90 NEXT I
100 NEXT R
110 PRINT "CHECK"; INT(S); INT((S - INT(S)) * 128); C
