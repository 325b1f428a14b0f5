REM WINDOWS NAME "CloseWait"
REM A line goes to a file kept open, READY.TXT tells the test that the
REM INPUT is next; only closing the window ends the wait.
MAINMENU "&File"
ADDSUBMENU 1, "&Open", 79
OPEN "KEPT.TXT" FOR OUTPUT AS #1
PRINT #1, "written before the wait"
OPEN "READY.TXT" FOR OUTPUT AS #2
PRINT #2, "ready"
CLOSE #2
INPUT "Name"; A$
PRINT #1, "Not reached"
