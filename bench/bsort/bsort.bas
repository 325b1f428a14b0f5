10 REM Bubble sort of a string array of four-letter words
20 DIM W$(100)
30 A$ = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
40 X = 1: S = 0
50 FOR R = 1 TO 300
60 FOR I% = 1 TO 100
70 W$(I%) = ""
80 FOR K% = 1 TO 4
90 X = X * 17 + 3
100 X = X - INT(X / 1024) * 1024
110 W$(I%) = W$(I%) + MID$(A$, 1 + X - INT(X / 26) * 26, 1)
120 NEXT K%
130 NEXT I%
140 FOR I% = 1 TO 99
150 FOR J% = 1 TO 100 - I%
160 IF W$(J%) > W$(J% + 1) THEN T$ = W$(J%): W$(J%) = W$(J% + 1): W$(J% + 1) = T$: S = S + 1
170 NEXT J%
180 NEXT I%
190 NEXT R
200 PRINT "CHECK"; R; S; X; W$(1); " "; W$(50); " "; W$(100)
