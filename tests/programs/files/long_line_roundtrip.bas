' Lines of 2,047, 2,048 and 2,049 characters written with PRINT # come
' back from LINE INPUT # as one line each (the longest string a read
' delivers is 2,048 characters, so the last one goes on as a second line
' of one character), and no empty line follows the 2,048.
OPEN "long.txt" FOR OUTPUT AS #1
FOR N = 2047 TO 2049
PRINT #1, STRING$(N - 1, "x"); "y"
NEXT N
PRINT #1, "last"
CLOSE #1
OPEN "long.txt" FOR INPUT AS #1
WHILE EOF(1) = 0
LINE INPUT #1, L$
PRINT "length"; LEN(L$); "ends with "; RIGHT$(L$, 1)
WEND
CLOSE
