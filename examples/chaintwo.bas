' CHAIN with COMMON, part two: started by chainone. Its COMMON list is the
' same, so the name, the score and the array arrive with their values.
COMMON PLAYER$, SCORE, ROUNDS()
PRINT "Hello, "; PLAYER$; ". Your score is"; SCORE
FOR I = 0 TO 2
    PRINT "Round"; I + 1; "gave"; ROUNDS(I)
NEXT I
