' While INPUT waits, the key code of a button in use, clicked or typed,
' ends the field as Enter would and stays in the ring for INKEY$; the
' further items of the same INPUT then end at once with empty fields.
CBUTTON "Go", 71, 0,"push", 0, 70, 1, 4, 1, 0, 7
PRINT "MOUSEON ="; MOUSEON
INPUT "Name"; N$
PRINT "name: "; N$; ", then INKEY$: "; INKEY$
INPUT A$, B$
PRINT "A$ = "; A$; ", B$ = "; B$; ", then INKEY$: "; INKEY$
DBUTTON 71
INPUT "Now G is typed"; C$
PRINT "C$ = "; C$
