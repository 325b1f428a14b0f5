REM The terminal shows what the grid holds: the PC's characters,
REM the line editor's keys, special keys and Ctrl+C as keys.
COLOR 14, 1
PRINT "Yellow on blue"
COLOR 7, 0
PRINT "Boxes: "; CHR$(201); STRING$(3, 205); CHR$(187); " "; CHR$(176); CHR$(225)
INPUT "Name"; N$
PRINT "Name = "; N$
10 A$ = INKEY$
IF A$ = "" THEN GOTO 10
PRINT "First key"; LEN(A$); ASC(RIGHT$(A$, 1))
20 A$ = INKEY$
IF A$ = "" THEN GOTO 20
PRINT "Second key"; ASC(A$)
LOCATE 20, 30
PRINT "at 20, 30";
INPUT "", E$
