' When the keys on stdin run out while INPUT waits, the run ends as if the
' window were closed: exit code 0, and the output so far is kept.
PRINT "before"
INPUT "name"; N$
PRINT "got "; N$
INPUT "again"; N$
PRINT "never"
