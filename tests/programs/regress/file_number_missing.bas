' A number sign with no file number is a syntax error; the statement
' after it was once compiled as the missing number.
PRINT #
PRINT #:PRINT "A ="; 2 ^ -1
INPUT #, A
LINE INPUT # , A$
WRITE #, 1
PRINT "not compiled"
