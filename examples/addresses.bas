' A sequential address list: WRITE # stores each entry as one line of
' quoted fields, INPUT # reads the entries back until EOF, and APPEND adds
' one at the end.
OPEN "ADDRESS.TXT" FOR OUTPUT AS #1
FOR I = 1 TO 3
    READ NAM$, STREET$, TOWN$
    WRITE #1, NAM$, STREET$, TOWN$
NEXT I
CLOSE #1

OPEN "ADDRESS.TXT" FOR APPEND AS #1
WRITE #1, "Dana Lee", "1 Harbour Road", "Portsmouth"
CLOSE #1

OPEN "ADDRESS.TXT" FOR INPUT AS #1
COUNT = 0
nextentry:
IF EOF(1) THEN GOTO listed
INPUT #1, NAM$, STREET$, TOWN$
COUNT = COUNT + 1
PRINT NAM$; ", "; STREET$; ", "; TOWN$
GOTO nextentry
listed:
CLOSE #1
PRINT COUNT; "addresses"
KILL "ADDRESS.TXT"

DATA "Smith, Ann", "12 Mill Lane", "Leeds"
DATA "Brown, Joe", "3 High Street", "York"
DATA "Ng, Kim", "7 Station Road", "Bath"
