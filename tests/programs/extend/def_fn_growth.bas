REM A function whose argument grows with every expansion is refused
REM before its text can grow without limit
DEF FNG(X) = FNG(X + X + X)
PRINT FNG(1)
