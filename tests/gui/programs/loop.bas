REM WINDOWS NAME "Loop"
REM Counts and prints for ever: only closing the window ends it.
REM LOOPING.TXT tells the test that the loop runs.
OPEN "LOOPING.TXT" FOR OUTPUT AS #1
PRINT #1, "looping"
CLOSE #1
10 X = X + 1
IF X > 1000 THEN PRINT X: X = 0
GOTO 10
