' Counts its runs in a file of its own: the page's storage keeps the file
' across a reload, so the second run finds the first one's line.
OPEN "runs.txt" FOR APPEND AS #1
PRINT #1, "run"
CLOSE #1
N = 0
OPEN "runs.txt" FOR INPUT AS #1
more:
LINE INPUT #1, L$
N = N + 1
IF EOF(1) = 0 THEN GOTO more
CLOSE
IF N = 1 THEN PRINT "first run" ELSE PRINT "second run"
