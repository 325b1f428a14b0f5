10 REM Rugg/Feldman benchmark 2: a counting loop made of IF and GOTO
20 FOR R = 1 TO 10000
30 K = 0
40 K = K + 1
50 IF K < 1000 THEN 40
60 NEXT R
70 PRINT "CHECK"; R; K
