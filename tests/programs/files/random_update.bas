' RANDOM records: FIELD lays variables over the record, LSET fills them,
' PUT writes and GET reads a record; a record is updated in place.
OPEN "r.dat" AS #1 LEN = 10
FIELD #1, 4 AS A$, 6 AS B$
PRINT "fielded: ["; A$; "] ["; B$; "]"
LSET A$ = "ab"
PUT #1, 3
FOR R = 1 TO 2
LSET A$ = "r" + STR$(R)
LSET B$ = "toolongvalue"
PUT #1, R
NEXT R
PRINT "LSET keeps the whole value: ["; B$; "]"
CLOSE #1
OPEN "r.dat" FOR RANDOM AS #1 LEN=10
FIELD #1, 4 AS A$, 6 AS B$
GET #1, 2
LSET B$ = "upd"
PUT #1, 2
GET #1, 1
PRINT "record 1: ["; A$; "] ["; B$; "]"
GET #1
PRINT "next record: ["; A$; "] ["; B$; "] EOF ="; EOF(1)
GET #1
PRINT "record 3: ["; A$; "] ["; B$; "] EOF ="; EOF(1)
SETERRLEVEL 5
GET #1
PRINT "past the end: ["; A$; "] EOF ="; EOF(1); "LOC ="; LOC(1)
PUT #1, 1
PRINT "PUT after that: ERR ="; ERR
ERR = 0
GET #1, 1
PUT #1, 1
PRINT "after a good GET: ERR ="; ERR
FIELD #1, 6 AS C$, 5 AS D$
PRINT "field past the record: ERR ="; ERR; "["; C$; "]"
ERR = 0
LSET C$ = "sixsix"
PUT #1, 4
CLOSE
DIM E$(3)
OPEN "e.dat" FOR RANDOM AS #2 LEN =6
FIELD #2, 2 AS E$(1), 2 AS E$(2), 2 AS E$(3)
LSET E$(2) = "22"
LSET E$(3) = "3"
PUT #2, 1
E$(1) = "not fielded any more"
PUT #2, 2
CLOSE
PRINT "ERR ="; ERR
