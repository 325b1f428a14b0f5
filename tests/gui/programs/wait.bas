REM WINDOWS NAME "Wait"
INPUT "Name"; A$
PRINT "Not reached"
