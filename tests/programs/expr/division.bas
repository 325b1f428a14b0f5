' "/" divides two integer operands as integers; "\" always truncates; the
' integer arithmetic wraps at 16 bits.
PRINT "7/2 ="; 7 / 2
PRINT "7\2 ="; 7 \ 2
PRINT "-7\2 ="; -7 \ 2
A = 7
PRINT "A/2 ="; A / 2
PRINT "A\2 ="; A \ 2
PRINT "7.5/2 ="; 7.5 / 2
I% = 32767
PRINT "I%+1 ="; I% + 1
J% = 7
PRINT "J%/2 ="; J% / 2
PRINT "J%/2.5 ="; J% / 2.5
