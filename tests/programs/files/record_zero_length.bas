' A RANDOM record of no bytes, or fewer, is error 531 as well.
OPEN "z.dat" FOR RANDOM AS #1 LEN = 0
PRINT "not reached"
