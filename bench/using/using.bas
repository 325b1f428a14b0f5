10 REM PRINT USING in a loop: fixed-point columns, line after line
20 T = 0
30 FOR R = 1 TO 100
40 FOR I% = 1 TO 1000
50 X = I% * 0.25
60 PRINT USING "ITEM ##### COST ####.## TAX ###.### END"; I%; X; X / 4
70 T = T + X / 4
80 IF T >= 10000 THEN T = T - 10000
90 NEXT I%
100 NEXT R
110 PRINT "CHECK"; R; I%; T
