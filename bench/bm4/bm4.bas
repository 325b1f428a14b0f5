10 REM Rugg/Feldman benchmark 4: BM2 with arithmetic on constants
20 FOR R = 1 TO 6000
30 K = 0
40 K = K + 1
45 A = K / 2 * 3 + 4 - 5
50 IF K < 1000 THEN 40
60 NEXT R
70 PRINT "CHECK"; R; K; A
