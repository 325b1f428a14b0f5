' BINARY channels: PUT and GET of strings at byte positions.
OPEN "b.dat" FOR BINARY AS #1
PUT #1, 5, "abc"
PRINT "after PUT at 5: LOC ="; LOC(1)
PUT #1, -1, "de"
PUT #1, 1, ""
PRINT "an empty string moves nothing: LOC ="; LOC(1)
X$ = "123"
GET #1, 5, X$
PRINT "GET at 5: ["; X$; "] EOF ="; EOF(1)
GET #1, -1, X$
PRINT "GET goes on: ["; X$; "] EOF ="; EOF(1); "LOC ="; LOC(1)
X$ = "1234"
GET #1, 8, X$
PRINT "short read: ["; X$; "]"; LEN(X$); "EOF ="; EOF(1)
E$ = ""
GET #1, 1, E$
PRINT "into an empty string: ["; E$; "] EOF ="; EOF(1); "LOC ="; LOC(1)
X$ = "ab"
GET #1, 6, X$
GET #1, 0.5, X$
PRINT "a position below 1 goes on: ["; X$; "] LOC ="; LOC(1)
CLOSE
OPEN "b.dat" FOR BINARY AS #1
PUT #1, 2, CHR$(0) + CHR$(26) + CHR$(13)
CLOSE
