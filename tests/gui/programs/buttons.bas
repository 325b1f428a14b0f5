' Buttons, a menu bar and the mouse in the window: each key that arrives
' is printed, "m" prints the mouse functions, Y switches the option button
' on, the menu's Quit (Q) ends the program.
REM WINDOWS NAME "Buttons"
PRINT "MOUSEON ="; MOUSEON
MAINMENU "&File", "", "&Edit"
ADDSUBMENU 1, "&Open", 79
ADDSUBMENU 1, "", 0
ADDSUBMENU 1, "&Quit", 81
ADDSUBMENU 3, "&Copy", 67
MENUITEMGRAY 67
CBUTTON "Push", 80, 0,"push", 0, 10, 5, 8, 2, 0, 7
CBUTTON "Yes", 89, 0,"R", 0, 10, 8, 10, 1, 14, 1
CBUTTON "F1", 1059, 0,"push", 0, 30, 5, 6, 1, 0, 7
NEXTKEY:
K$ = INKEY$
IF K$ = "" THEN GOTO NEXTKEY
IF K$ = "m" THEN PRINT "mouse:"; MOUSEX; MOUSEY; MOUSEB: GOTO NEXTKEY
IF LEN(K$) = 2 THEN PRINT "key 0 and"; ASC(MID$(K$, 2, 1)) ELSE PRINT "key "; K$
IF K$ = "Y" THEN RADIOON 89
IF K$ <> "Q" THEN GOTO NEXTKEY
