' A record that cannot be written is error 533 at the PUT itself.
OPEN "/dev/full" FOR RANDOM AS #1 LEN = 8
FIELD #1, 8 AS A$
LSET A$ = "nowhere"
PRINT "before the PUT"
PUT #1, 1
PRINT "not reached"
