10 REM Sieve of Eratosthenes over 8191 flags (the classic magazine benchmark)
20 DIM F%(8191)
30 FOR R% = 1 TO 500
40 C% = 0
50 FOR I% = 0 TO 8190
60 F%(I%) = 1
70 NEXT I%
80 FOR I% = 0 TO 8190
90 IF F%(I%) = 0 THEN 150
100 P% = I% + I% + 3
110 K% = I% + P%
120 IF K% > 8190 THEN 140
125 F%(K%) = 0
130 K% = K% + P%
135 GOTO 120
140 C% = C% + 1
150 NEXT I%
160 NEXT R%
170 PRINT "CHECK"; R%; C%
