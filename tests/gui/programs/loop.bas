REM WINDOWS NAME "Loop"
REM Counts and prints for ever: only closing the window ends it.
10 X = X + 1
IF X > 1000 THEN PRINT X: X = 0
GOTO 10
