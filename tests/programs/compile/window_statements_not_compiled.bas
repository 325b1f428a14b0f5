' The button, menu and scrolling statements this build does not compile
' yet: each one is named in a warning and leaves nothing behind.
PRINT "before"
CBUTTON 1, 1, 1, 1, 10, 2, "OK", 0, 0, 0, 0
DBUTTON 1
RADIOON 1
RADIOOFF 1
MAINMENU "File", "", "", "", "", ""
ADDSUBMENU 1, "Open", 1
MENUITEMGRAY 1
menuitemon 1
SCROLLAREA 1, 1, 10, 10
PRINT "after"
