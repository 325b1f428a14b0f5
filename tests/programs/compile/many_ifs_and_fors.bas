K = 0
IF K = 1 THEN PRINT "wrong: first IF taken"
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 1 THEN K = 2
IF K = 0 THEN PRINT "IF number 257 taken"
PRINT "after 257 IFs"
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
FOR I = 1 TO 1: N = N + 1: NEXT I
PRINT "loops run:"; N
