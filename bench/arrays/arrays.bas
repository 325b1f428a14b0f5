10 REM Arrays: an integer and a float vector and a two-dimensional table
20 DIM A%(100), B(100), M%(9, 9)
30 FOR I% = 0 TO 100
40 A%(I%) = I%
50 B(I%) = I% * 0.5
60 NEXT I%
70 FOR R = 1 TO 25000
80 FOR I% = 1 TO 100
90 A%(I%) = (A%(I% - 1) + A%(I%)) AND 1023
100 B(I%) = B(I%) + A%(I%) * 0.25
110 IF B(I%) >= 1000 THEN B(I%) = B(I%) - 1000
120 NEXT I%
130 FOR J% = 0 TO 9
140 FOR K% = 0 TO 9
150 M%(J%, K%) = (M%(K%, J%) + A%(J% * 10 + K%)) AND 4095
160 NEXT K%
170 NEXT J%
180 NEXT R
190 S = 0: T = 0: U = 0
200 FOR I% = 0 TO 100
210 S = S + A%(I%)
220 T = T + B(I%)
230 NEXT I%
240 FOR J% = 0 TO 9
250 FOR K% = 0 TO 9
260 U = U + M%(J%, K%)
270 NEXT K%
280 NEXT J%
290 PRINT "CHECK"; S; T * 4; U
