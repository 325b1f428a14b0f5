' LOCATE outside the screen: the characters that fall outside are dropped
' (CSRLIN and POS still report the position), a row below the screen acts
' as a line feed still to come, and nothing is written out of place.
LOCATE 10, 79
PRINT "ABCD";
PRINT " at"; CSRLIN; POS(0)
LOCATE 12, 85
PRINT "x";
R = CSRLIN: C = POS(0)
LOCATE 13, 1
PRINT "after 12,85:"; R; C
LOCATE 30, 5
PRINT "below";
R = CSRLIN: C = POS(0)
PRINT " now at"; R; C
LOCATE 0, 0
PRINT "zero";
LOCATE -3, 5
PRINT "neg";
LOCATE 1, 1
PRINT "done"
