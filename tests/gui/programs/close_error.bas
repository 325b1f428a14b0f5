REM WINDOWS NAME "CloseWait"
REM A run-time error whose box is open when the window is closed.
OPEN "KEPT.TXT" FOR OUTPUT AS #1
PRINT #1, "written before the wait"
A$ = ""
X = ASC(A$)
PRINT #1, "Not reached"
