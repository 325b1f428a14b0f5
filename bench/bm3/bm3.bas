10 REM Rugg/Feldman benchmark 3: BM2 with arithmetic on the counter
20 FOR R = 1 TO 10000
30 K = 0
40 K = K + 1
45 A = K / K * K + K - K
50 IF K < 1000 THEN 40
60 NEXT R
70 PRINT "CHECK"; R; K; A
