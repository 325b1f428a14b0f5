REM WINDOWS NAME "CloseWait"
REM An INKEY$ loop that shows every key and writes the last one to
REM SEEN.TXT; only closing the window ends it.
OPEN "KEPT.TXT" FOR OUTPUT AS #1
PRINT #1, "written before the wait"
OPEN "READY.TXT" FOR OUTPUT AS #2
PRINT #2, "ready"
CLOSE #2
waitkey:
K$ = INKEY$
IF K$ = "" THEN GOTO waitkey
PRINT K$;
OPEN "SEEN.TXT" FOR OUTPUT AS #2
PRINT #2, K$
CLOSE #2
GOTO waitkey
