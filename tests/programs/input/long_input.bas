' Every line of a long piped input arrives, however far ahead of the
' program it is: stdin is read only while the key ring has room.
FOR J = 1 TO 20000
NEXT J
T = 0
FOR I = 1 TO 30
INPUT X
T = T + X
NEXT I
PRINT "total"; T
