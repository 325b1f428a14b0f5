' Records are at most 2,050 bytes: a longer one is error 531, which
' SETERRLEVEL 5 does not trap.
SETERRLEVEL 5
OPEN "ok.dat" FOR RANDOM AS #1 LEN = 2050
FIELD #1, 2000 AS A$, 50 AS B$
LSET B$ = "end"
PUT #1, 1
PRINT "2050 bytes: LOC ="; LOC(1)
OPEN "long.dat" FOR RANDOM AS #2 LEN = 2051
PRINT "not reached"
