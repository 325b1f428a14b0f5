10 REM 16-bit integer arithmetic: a wrapping random generator and sums
20 X% = 1: S% = 0: T% = 0
30 FOR R% = 1 TO 6000
40 FOR I% = 1 TO 1000
50 X% = X% * 25173 + 13849
60 Y% = X% \ 7
70 Z% = X% AND 255
80 S% = S% + (Y% - Z%)
90 T% = T% + (S% \ 3)
100 NEXT I%
110 NEXT R%
120 PRINT "CHECK"; X%; S%; T%
