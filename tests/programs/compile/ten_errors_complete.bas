PRINT "ten errors are listed and the compile runs to its end"
WRITE
WRITE
WRITE
WRITE
WRITE
NEXT
NEXT
NEXT
NEXT
NEXT
CLS
