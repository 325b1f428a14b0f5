10 REM Text processing: words of a long string found with INSTR, taken with MID$
20 W$ = "THE QUICK BROWN FOX JUMPS OVER A LAZY DOG "
30 T$ = ""
40 FOR I% = 1 TO 40
50 T$ = T$ + W$
60 NEXT I%
70 N = 0: C = 0: V = 0
80 FOR R = 1 TO 2000
90 P% = 1
100 Q% = INSTR(P%, T$, " ")
110 IF Q% = 0 THEN GOTO 170
120 N = N + Q% - P%
130 IF MID$(T$, P%, Q% - P%) = "FOX" THEN C = C + 1
140 V = V + ASC(MID$(T$, P%, 1))
150 P% = Q% + 1
160 GOTO 100
170 IF V >= 100000 THEN V = V - 100000
180 NEXT R
190 PRINT "CHECK"; R; N; C; V; LEN(T$)
