10 REM Rugg/Feldman benchmark 8: powers in a counting loop
15 REM The dialect has no LOG or SIN: the two are replaced by other powers.
20 FOR R = 1 TO 3000
30 K = 0
40 K = K + 1
45 A = K ^ 2
46 B = K ^ 0.5
47 C = K ^ 1.5
50 IF K < 1000 THEN 40
60 NEXT R
70 PRINT "CHECK"; R; K; A; INT(B * 1000); INT(C)
