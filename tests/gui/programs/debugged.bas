REM WINDOWS NAME "Debugged"
REM Shown in its window while the debugger stops it.
PRINT "IN THE WINDOW"
X = 7
PRINT "X ="; X
