' A file with LF line ends (as Linux editors write it) and one with CR
' alone read as their lines, by LINE INPUT # and by INPUT #.
OPEN "lf.txt" FOR INPUT AS #1
WHILE EOF(1) = 0
LINE INPUT #1, L$
PRINT "LF line: ["; L$; "]"
WEND
CLOSE #1
OPEN "lf.txt" FOR INPUT AS #1
INPUT #1, A$, B$, C$, D$, X, Y
PRINT "LF fields: ["; A$; "] ["; B$; "] ["; C$; "] ["; D$; "]"; X; Y; "EOF ="; EOF(1)
CLOSE #1
OPEN "cr.txt" FOR INPUT AS #1
WHILE EOF(1) = 0
LINE INPUT #1, L$
PRINT "CR line: ["; L$; "]"
WEND
CLOSE #1
OPEN "cr.txt" FOR INPUT AS #1
INPUT #1, A$, B$, C$, D$
PRINT "CR fields: ["; A$; "] ["; B$; "] ["; C$; "] ["; D$; "] EOF ="; EOF(1)
CLOSE
