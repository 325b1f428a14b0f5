' Two channels on one file: a record PUT through one is there for a GET
' through the other at once, and for a BINARY channel on the same file.
OPEN "t.dat" FOR RANDOM AS #1 LEN = 6
OPEN "t.dat" FOR RANDOM AS #2 LEN = 6
OPEN "t.dat" FOR BINARY AS #3
FIELD #1, 6 AS A$
FIELD #2, 6 AS B$
LSET A$ = "first"
PUT #1, 1
LSET A$ = "second"
PUT #1, 2
GET #2, 2
PRINT "channel 2 reads record 2: ["; B$; "] EOF ="; EOF(2); "LOC ="; LOC(2)
X$ = "123456"
GET #3, 1, X$
PRINT "channel 3 reads byte 1 on: ["; X$; "] LOC ="; LOC(3)
PUT #3, 7, "SEC"
GET #1, 2
PRINT "channel 1 reads record 2 again: ["; A$; "] LOC ="; LOC(1)
GET #2
PRINT "channel 2 past the end: ["; B$; "] EOF ="; EOF(2)
CLOSE
