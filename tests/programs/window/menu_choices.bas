' Menu items chosen from stdin (ESC _ menu CODE ESC \) act as clicks on
' them: only after MOUSEON, only for items on the bar, never for a grayed
' one. An item with code 13 gives a carriage return; MENUITEMON enables a
' grayed item again.
MAINMENU "&File", "", "&Edit"
ADDSUBMENU 1, "&Open", 79
ADDSUBMENU 1, "", 0
ADDSUBMENU 1, "E&xit", 1059
ADDSUBMENU 2, "Hidden", 72
ADDSUBMENU 3, "&Copy", 67
ADDSUBMENU 3, "&Enter", 13
ADDSUBMENU 7, "Nowhere", 78
MENUITEMGRAY 67
PRINT "before MOUSEON:"
GOSUB keys
PRINT "MOUSEON ="; MOUSEON
GOSUB keys
MENUITEMON 67
MENUITEMGRAY 1059
GOSUB keys
END

' Prints the keys that arrive, up to a full stop.
keys:
K$ = INKEY$
IF K$ = "" THEN GOTO keys
IF K$ = "." THEN RETURN
IF LEN(K$) = 2 THEN PRINT "0 and"; ASC(MID$(K$, 2, 1)) ELSE PRINT "code"; ASC(K$)
GOTO keys
