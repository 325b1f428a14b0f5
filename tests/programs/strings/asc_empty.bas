' ASC of the empty string is run-time error 1004: trapped under SETERRLEVEL 5
' (ERR is set and the expression sees 0), otherwise it ends the run.
SETERRLEVEL 5
X = ASC("")
PRINT "trapped: X ="; X; "ERR ="; ERR
SETERRLEVEL 7
PRINT "now untrapped"
X = ASC("")
PRINT "never"
