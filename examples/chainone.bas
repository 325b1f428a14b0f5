' CHAIN with COMMON, part one: asks for a name, plays three rounds and
' hands the name, the score and the rounds to part two. Compile
' chaintwo.bas as well, into the same folder.
COMMON PLAYER$, SCORE, ROUNDS()
DIM ROUNDS(2)
INPUT "Your name"; PLAYER$
FOR I = 0 TO 2
    ROUNDS(I) = (I + 1) * 10
    SCORE = SCORE + ROUNDS(I)
NEXT I
PRINT "Handing over to part two..."
CHAIN "chaintwo.EXE"
