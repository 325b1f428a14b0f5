10 REM String building with three and four terms in one assignment
20 A$ = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
30 T = 0
40 FOR R = 1 TO 3000
50 S$ = ""
60 FOR I% = 1 TO 100
70 S$ = S$ + MID$(A$, 1 + I% - (I% \ 26) * 26, 1) + "-"
80 NEXT I%
90 L$ = ""
100 FOR I% = 1 TO 40
110 L$ = L$ + "<" + MID$(A$, 1 + I% - (I% \ 25) * 25, 2) + ">"
120 NEXT I%
130 T = T + LEN(S$) + LEN(L$) + INSTR(S$, "Z-A") + INSTR(L$, "<YZ>")
140 IF T >= 100000 THEN T = T - 100000
150 NEXT R
160 PRINT "CHECK"; R; T; LEN(S$); LEN(L$); MID$(S$, 45, 10); MID$(L$, 1, 8)
