10 REM PRINT to a pipe: numbers in print zones, line after line
20 S = 0
30 FOR R = 1 TO 100
40 FOR I% = 1 TO 1000
50 X = I% * 0.25
60 PRINT I%, X, X + R, "END"
70 S = S + X
80 NEXT I%
90 IF S >= 100000 THEN S = S - 100000
100 NEXT R
110 PRINT "CHECK"; R; I%; S
