' INPUT # fields: commas, line ends and (for numbers) blanks separate them;
' EOF turns true as soon as only separators remain; the end mark ends the
' file.
OPEN "nums.txt" FOR INPUT AS #1
FOR I = 1 TO 3
INPUT #1, X
PRINT "X ="; X; "EOF ="; EOF(1)
NEXT I
CLOSE #1
OPEN "mixed.txt" FOR INPUT AS #2
INPUT #2, A, B, C
PRINT "blanks and two commas:"; A; B; C
INPUT #2, D, E
PRINT "two blank lines, two empty fields: D ="; D; "E ="; E
INPUT #2, S$, T$
PRINT "a line feed ends a field, quotes dropped: ["; S$; "] ["; T$; "]"
INPUT #2, P$, L$
PRINT "blanks around: ["; P$; "] ["; L$; "]"
INPUT #2, M$
PRINT "256 characters:"; LEN(M$); "EOF ="; EOF(2)
INPUT #2, M$
PRINT "the rest, up to the mark:"; LEN(M$); "EOF ="; EOF(2); "LOC ="; LOC(2)
SETERRLEVEL 5
INPUT #2, M$
PRINT "past the end: ERR ="; ERR; "M$ kept:"; LEN(M$)
