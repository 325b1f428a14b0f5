' APPEND writes over the end mark of a file this system wrote, keeps the
' last byte of one made elsewhere, and makes a file that is not there.
FOR I = 1 TO 2
OPEN "own.txt" FOR APPEND AS #1
PRINT #1, "x"
CLOSE #1
NEXT I
OPEN "foreign.txt" FOR APPEND AS #2
PRINT #2, "!"
OPEN "empty.txt" FOR APPEND AS #3
PRINT #3, "first"
OPEN "new.txt" FOR APPEND AS #4
WRITE #4, "new", 1
CLOSE
OPEN "own.txt" FOR INPUT AS #1
more:
LINE INPUT #1, L$
PRINT "["; L$; "]"
IF EOF(1) = 0 THEN GOTO more
CLOSE
