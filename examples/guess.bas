' Guess the number: the computer picks a number from 1 to 100 and tells
' you after each guess whether it is too high or too low.
REM WINDOWS NAME "Guess the number"

' RND gives the same numbers in every run, so skip a few of them, as many
' as the clock says.
S = INT(TIMER)
FOR I = 1 TO S - INT(S / 100) * 100
    R = RND
NEXT I
SECRET = INT(RND * 100) + 1
TRIES = 0

PRINT "I am thinking of a number from 1 to 100."
ASK:
INPUT "Your guess"; G
TRIES = TRIES + 1
IF G < SECRET THEN PRINT "Too low.": GOTO ASK
IF G > SECRET THEN PRINT "Too high.": GOTO ASK
PRINT "Right! It was"; SECRET; "and you needed"; TRIES; "tries."
