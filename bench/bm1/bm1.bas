10 REM Rugg/Feldman benchmark 1: an empty FOR loop of 1000 steps
20 FOR R = 1 TO 60000
30 FOR K = 1 TO 1000
40 NEXT K
50 NEXT R
60 PRINT "CHECK"; R; K
