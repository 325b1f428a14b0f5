' A CHAIN from inside a FOR loop leaves the loop: the chained program starts
' with no FOR level active, so chaining back and forth from a loop 60 times
' never runs out of the 50 levels.
COMMON N%
FOR I = 1 TO 2
N% = N% + 1
IF N% > 60 THEN PRINT "round trips:"; N% - 1: END
CHAIN "inc_back.EXE"
NEXT
