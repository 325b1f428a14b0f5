' The errors of the channel statements, trapped with SETERRLEVEL 5: ERR
' holds the number and the statement does nothing more.
SETERRLEVEL 5
WRITE "before any #"
PRINT "WRITE before any file number: ERR ="; ERR: ERR = 0
PRINT #5, "x"
PRINT "PRINT # to a number not open: ERR ="; ERR: ERR = 0
OPEN "in.txt" FOR OUTPUT AS #1
PRINT "LOC after OPEN FOR OUTPUT ="; LOC(1); "INPUT$ of a disk file: ["; INPUT$(5, 1); "]"
PRINT #1, "kept"
WRITE "WRITE without # goes to the last channel"
INPUT #1, A$
PRINT "INPUT # on an output channel: ERR ="; ERR: ERR = 0
LINE INPUT #1, A$
PRINT "LINE INPUT # on an output channel: ERR ="; ERR: ERR = 0
GET #1, 1
PRINT "GET on an output channel: ERR ="; ERR: ERR = 0
FIELD #1, 4 AS A$
PRINT "FIELD on an output channel: ERR ="; ERR: ERR = 0
CLOSE #1
OPEN "in.txt" FOR INPUT AS #1
PRINT #1, "lost"
PRINT "PRINT # to an input channel: ERR ="; ERR: ERR = 0
WRITE #1, "lost"
PRINT "WRITE # to an input channel: ERR ="; ERR: ERR = 0
PRINT "EOF(7) ="; EOF(7); "ERR ="; ERR: ERR = 0
PRINT "LOC(7) ="; LOC(7); "ERR ="; ERR: ERR = 0
PRINT "INPUT$(3, 7) = ["; INPUT$(3, 7); "] ERR ="; ERR: ERR = 0
PRINT "INPUT$(0, 7) = ["; INPUT$(0, 7); "] ERR ="; ERR: ERR = 0
PRINT "EOF(1.5) ="; EOF(1.5); "ERR ="; ERR: ERR = 0
OPEN "r.dat" FOR RANDOM AS #2 LEN = 8
GET #2, 0
PRINT "GET at 0: ERR ="; ERR: ERR = 0
PUT #2, 0
PRINT "PUT at 0: ERR ="; ERR: ERR = 0
GET #3, 1
PRINT "GET of a number not open: ERR ="; ERR: ERR = 0
FIELD #3, 4 AS A$
PRINT "FIELD of a number not open: ERR ="; ERR: ERR = 0
X = 5
FIELD #2, 4 AS X
PRINT "FIELD into a number: ERR ="; ERR; "X ="; X: ERR = 0
FIELD #2, -1 AS A$
PRINT "FIELD of a negative width: ERR ="; ERR: ERR = 0
FIELD #2, 0 AS A$, 8 AS B$
PRINT "FIELD of width 0, then 8: ERR ="; ERR; "["; B$; "]": ERR = 0
CLOSE
OPEN "in.txt" FOR INPUT AS #1
LINE INPUT #1, L$
PRINT "the channel got: ["; L$; "]"
LINE INPUT #1, L$
PRINT "and: ["; L$; "]"
CLOSE
