' Records PUT before a run-time error ends the program are in the file,
' and so is the text of an OUTPUT channel, with its end mark.
OPEN "k.dat" FOR RANDOM AS #1 LEN = 4
OPEN "k.txt" FOR OUTPUT AS #2
FIELD #1, 4 AS A$
FOR R = 1 TO 3
LSET A$ = "rec" + CHR$(48 + R)
PUT #1, R
PRINT #2, "line"; R
NEXT R
GET #1, 1E10
PRINT "not reached"
