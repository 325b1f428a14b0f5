' Twenty buttons fit; a 21st is run-time error 1022, stored in ERR under
' SETERRLEVEL 5 (and nothing is stored of it), fatal otherwise.
SETERRLEVEL 5
FOR I% = 1 TO 21
CBUTTON "B" + STR$(I%), I%, 0,"push", 0, 1, I%, 8, 1, 0, 7
NEXT
PRINT "ERR ="; ERR
SETERRLEVEL 7
CBUTTON "Last", 99, 0,"push", 0, 40, 1, 8, 1, 0, 7
PRINT "not reached"
