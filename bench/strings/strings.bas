10 REM String building: appending one letter at a time, slicing, searching
20 A$ = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
30 T = 0
40 FOR R = 1 TO 5000
50 S$ = ""
60 FOR I% = 1 TO 200
70 S$ = S$ + MID$(A$, 1 + I% - (I% \ 26) * 26, 1)
80 NEXT I%
90 B$ = LEFT$(S$, 10) + RIGHT$(S$, 10)
100 T = T + LEN(S$) + ASC(MID$(B$, 12, 1)) + INSTR(S$, "XYZ") + VAL(STR$(R))
110 IF T >= 100000 THEN T = T - 100000
120 NEXT R
130 PRINT "CHECK"; R; T; LEN(S$); B$
