10 REM Rugg/Feldman benchmark 7: BM6 storing into the array
15 DIM M(5)
20 FOR R = 1 TO 3000
30 K = 0
40 K = K + 1
45 A = K / 2 * 3 + 4 - 5
47 GOSUB 900
48 FOR L = 1 TO 5
49 M(L) = A
50 NEXT L
55 IF K < 1000 THEN 40
60 NEXT R
70 PRINT "CHECK"; R; K; A; M(5)
80 GOTO 999
900 RETURN
999 REM end of the program
