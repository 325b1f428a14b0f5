N% = 0
GOSUB deeper
PRINT "never printed"
deeper:
N% = N% + 1
IF N% = 50 THEN PRINT "depth"; N%
GOSUB deeper
RETURN
