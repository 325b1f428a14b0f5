' CHAIN keeps the buttons, the menu bar and MOUSEON: the chained program
' (inc_chained) finds the slots as they were and gets clicks at once.
CBUTTON "Keep", 75, 0,"push", 0, 1, 1, 6, 1, 0, 7
MAINMENU "&File"
ADDSUBMENU 1, "&Quit", 81
PRINT "MOUSEON ="; MOUSEON
CHAIN "inc_chained.EXE"
