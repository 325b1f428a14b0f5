10 REM Nested GOSUB, three levels deep, working on array elements
20 DIM A%(100), B(100)
30 S = 0
40 FOR R = 1 TO 19990
50 FOR I% = 1 TO 100
60 GOSUB 500
70 NEXT I%
80 NEXT R
90 PRINT "CHECK"; R; S; A%(50); B(99)
100 GOTO 999
500 A%(I%) = A%(I%) + 1
510 IF A%(I%) > 999 THEN A%(I%) = 0
520 GOSUB 600
530 RETURN
600 B(I%) = B(I%) + A%(I% - 1) * 0.5
610 IF B(I%) >= 1000 THEN B(I%) = B(I%) - 1000
620 GOSUB 700
630 RETURN
700 S = S + A%(I%) + B(I%)
710 IF S >= 100000 THEN S = S - 100000
720 RETURN
999 REM end of the program
