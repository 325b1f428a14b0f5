' A channel holds 128 FIELD entries; the 129th is error
' 532, which SETERRLEVEL 5 does not trap.
SETERRLEVEL 5
DIM F$(130)
OPEN "f.dat" AS #1 LEN = 200
FOR I = 1 TO 128
FIELD #1, 1 AS F$(I)
NEXT I
PRINT "128 entries: ERR ="; ERR
FIELD #1, 1 AS F$(129)
PRINT "not reached"
