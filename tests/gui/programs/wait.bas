REM WINDOWS NAME "Wait"
REM WAITING.TXT tells the test that the INPUT is next.
OPEN "WAITING.TXT" FOR OUTPUT AS #1
PRINT #1, "waiting"
CLOSE #1
INPUT "Name"; A$
PRINT "Not reached"
