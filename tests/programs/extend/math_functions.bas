' The math functions of the extensions, single precision.
PRINT "SQR(2) ="; SQR(2); " SQR(0) ="; SQR(0)
PRINT "SIN(1) ="; SIN(1); " COS(1) ="; COS(1); " TAN(1) ="; TAN(1)
PRINT "ATN(1) * 4 ="; ATN(1) * 4
PRINT "LOG(10) ="; LOG(10); " EXP(1) ="; EXP(1); " EXP(-200) ="; EXP(-200)
PRINT "SGN(-3), SGN(0), SGN(2.5) ="; SGN(-3); SGN(0); SGN(2.5)
PRINT "SQR(SQR(16)) + 1 ="; SQR(SQR(16)) + 1
' Written without an argument list the name is a variable.
LOG = 5
PRINT "variable LOG ="; LOG
' Where the program dimensions an array of that name, it is the array.
DIM SIN(3)
SIN(2) = 7
PRINT "array SIN(2) ="; SIN(2)
' Failures are the errors of ^, trappable.
SETERRLEVEL 5
X = SQR(-1): PRINT "SQR(-1): ERR ="; ERR; " value"; X
X = LOG(0): PRINT "LOG(0): ERR ="; ERR; " value"; X
X = LOG(-1): PRINT "LOG(-1): ERR ="; ERR
X = EXP(100): PRINT "EXP(100): ERR ="; ERR; " value"; X
SETERRLEVEL 7
X = SQR(-4)
PRINT "not reached"
