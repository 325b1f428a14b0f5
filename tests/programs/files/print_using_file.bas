' PRINT # USING writes to the file exactly what PRINT USING shows.
OPEN "u.txt" FOR OUTPUT AS #1
F$ = "Item ##: ###.## (#,###)"
FOR I = 1 TO 3
PRINT USING F$; I; I * 12.345; I * 1000
PRINT #1, USING F$; I; I * 12.345; I * 1000
NEXT I
PRINT USING "[##.#] "; 2.25;
PRINT USING "[##] end"; 7
PRINT #1, USING "[##.#] "; 2.25;
PRINT #1, USING "[##] end"; 7
PRINT #1, USING "name: "; "Smith"
PRINT #1, "col after:"; 1
CLOSE #1
OPEN "u.txt" FOR INPUT AS #1
SETERRLEVEL 5
PRINT #1, USING "##"; 5
PRINT "to an input channel: ERR ="; ERR: ERR = 0
PRINT #2, USING "##"; 5
PRINT "to a channel not open: ERR ="; ERR: ERR = 0
again:
LINE INPUT #1, L$
PRINT L$
IF EOF(1) = 0 THEN GOTO again
