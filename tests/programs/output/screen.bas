' CLS, COLOR and LOCATE place text on the screen.
PRINT "gone"
CLS
COLOR 14, 1
LOCATE 5, 10
PRINT "at 5,10"
LOCATE 1, 1, 0
PRINT "top"
COLOR 7, 0
LOCATE 25, 70
PRINT "bottom";
