' Buttons and a menu: a counter that two push buttons count up and down, by
' the step two option buttons choose. The menu resets the counter (grayed
' while it is 0) and ends the program; a click on the count itself (a hot
' zone) doubles it. Buttons and menu items arrive as keys, so the keys + -
' 1 0 do what the buttons do.
REM WINDOWS NAME "Counter"
IF MOUSEON = 0 THEN PRINT "This program needs a mouse.": END

MAINMENU "&Counter", "&Help"
ADDSUBMENU 1, "&Reset", 82
ADDSUBMENU 1, "", 0
ADDSUBMENU 1, "&Quit", 81
ADDSUBMENU 2, "&About", 1059

CBUTTON " + ", 43, 0,"push", 0, 5, 6, 5, 1, 0, 7
CBUTTON " - ", 45, 0,"push", 0, 12, 6, 5, 1, 0, 7
CBUTTON "by 1", 49, 0,"R", 0, 5, 8, 10, 1, 0, 7
CBUTTON "by 10", 48, 0,"R", 0, 5, 9, 10, 1, 0, 7
CBUTTON "", 100, 0,"I", 0, 5, 3, 20, 1, 0, 0
RADIOON 49
D% = 1
N = 0

SHOW:
LOCATE 3, 5
PRINT "Count:"; N; "    "
IF N = 0 THEN MENUITEMGRAY 82 ELSE MENUITEMON 82
NEXTKEY:
K$ = INKEY$
IF K$ = "" THEN GOTO NEXTKEY
IF K$ = "+" THEN N = N + D%: GOTO SHOW
IF K$ = "-" THEN N = N - D%: GOTO SHOW
IF K$ = "d" THEN N = N * 2: GOTO SHOW
IF K$ = "R" THEN N = 0: GOTO SHOW
IF K$ = "1" THEN D% = 1: RADIOON 49: RADIOOFF 48
IF K$ = "0" THEN D% = 10: RADIOON 48: RADIOOFF 49
IF K$ = CHR$(0) + CHR$(59) THEN LOCATE 12, 5: PRINT "A counter with buttons and a menu."
IF K$ <> "Q" THEN GOTO NEXTKEY
LOCATE 14, 5
PRINT "Last count:"; N
