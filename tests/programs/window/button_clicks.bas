' Clicks read from stdin as mouse reports. A press and release of the left
' button inside a push or option button clicks it, and its code reaches the
' program only after MOUSEON (1059 as 0 and 59, like F1). A hot zone takes
' a press of the left button, with or without MOUSEON. A click does not
' change an option button's marker.
CBUTTON "F1", 1059, 0,"push", 0, 10, 2, 6, 1, 0, 7
CBUTTON "Opt", 79, 0,"R", 0, 10, 4, 8, 1, 0, 7
CBUTTON "", 122, 0,"I", 0, 11, 6, 5, 1, 0, 0
PRINT "before MOUSEON:"
GOSUB keys
PRINT "MOUSEON ="; MOUSEON
GOSUB keys
END

' Prints the keys that arrive, up to a full stop.
keys:
K$ = INKEY$
IF K$ = "" THEN GOTO keys
IF K$ = "." THEN RETURN
IF LEN(K$) = 2 THEN PRINT "0 and"; ASC(MID$(K$, 2, 1)) ELSE PRINT "key "; K$
GOTO keys
