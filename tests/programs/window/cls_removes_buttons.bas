' CLS takes every button away (the menu bar stays): a click where one was
' does nothing, its code no longer ends an INPUT field, and the next CBUTTON
' takes the first slot again.
CBUTTON "One", 49, 0,"push", 0, 1, 1, 5, 1, 0, 7
CBUTTON "Two", 50, 0,"R", 0, 1, 2, 5, 1, 0, 7
CBUTTON "", 51, 0,"I", 0, 1, 3, 5, 1, 0, 7
MAINMENU "&Menu"
ADDSUBMENU 1, "&Item", 73
PRINT "MOUSEON ="; MOUSEON
CLS
CBUTTON "Three", 52, 0,"push", 0, 20, 10, 7, 1, 0, 7
INPUT "Type 1"; A$
PRINT "A$ = "; A$
