' A file that cannot take its bytes is error 533 when the channel is
' closed, not a silent loss.
OPEN "/dev/full" FOR OUTPUT AS #1
PRINT #1, "nowhere to go"
CLOSE #1
PRINT "not reached"
