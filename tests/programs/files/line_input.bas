' LINE INPUT # reads up to a line end (CR LF, CR or LF alone); blank lines
' come back empty, a last line without a line end comes back whole.
OPEN "lines.txt" FOR INPUT AS #1
FOR I = 1 TO 3
LINE INPUT #1, L$
PRINT "["; L$; "] EOF ="; EOF(1)
NEXT I
SETERRLEVEL 5
LINE INPUT #1, L$
PRINT "after the end: ERR ="; ERR; "["; L$; "]"
ERR = 0
CLOSE
DIM A$(10)
OPEN "odd.txt" FOR INPUT AS #1
I = 0
again:
I = I + 1
LINE INPUT #1, A$(I)
PRINT I; "[";
FOR K = 1 TO LEN(A$(I))
C$ = MID$(A$(I), K, 1)
IF ASC(C$) < 32 THEN PRINT "<"; ASC(C$); ">"; ELSE PRINT C$;
NEXT K
PRINT "]"
IF EOF(1) = 0 THEN GOTO again
PRINT "ERR ="; ERR
SETERRLEVEL 7
LINE INPUT #1, L$
PRINT "not reached"
