' A random-access stock file: FIELD lays the variables over each 20-byte
' record, LSET fills them, PUT writes record n and GET reads it back, so
' one record is changed in place without touching the others.
OPEN "STOCK.DAT" FOR RANDOM AS #1 LEN = 20
FIELD #1, 14 AS ITEM$, 6 AS QTY$
FOR R = 1 TO 3
    READ NAM$, QTY
    LSET ITEM$ = NAM$
    LSET QTY$ = STR$(QTY)
    PUT #1, R
NEXT R

' Five more of record 2.
GET #1, 2
LSET QTY$ = STR$(VAL(QTY$) + 5)
PUT #1, 2

FOR R = 1 TO 3
    GET #1, R
    PRINT R; ITEM$; VAL(QTY$)
NEXT R
PRINT "Byte position after record 3:"; LOC(1)
CLOSE #1
KILL "STOCK.DAT"

DATA "Bolts", 120, "Nuts", 80, "Washers", 200
