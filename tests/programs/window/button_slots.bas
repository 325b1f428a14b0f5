' Buttons as the run time keeps them, listed after the grid in the screen
' dump: equal colours take the screen's colours exchanged, an option
' button's label is padded to its width, RADIOON switches only option
' buttons, DBUTTON frees a slot that the next CBUTTON takes again, and a
' code no button has changes nothing.
REM WINDOWS SIZE 5, 3, 60, 20
COLOR 14, 1
CBUTTON "OK", 13, 0,"push", 0, 10, 2, 6, 1, 7, 7
CBUTTON "Yes", 1065, 0," radio", 0, 10, 4, 10, 1, 0, 3
CBUTTON "zone", 122, 0,"Inv", 0, 11, 3, 5, 1, 4, 2
CBUTTON "gone", 7, 0,"p", 0, 1, 20, 4, 1, 1, 2
CBUTTON "A label of forty-five characters, cut at 39", 9, 0,"p", 0, 20, 6, 30, 2, 15, 0
RADIOON 1065
RADIOON 13
RADIOON 122
DBUTTON 7
DBUTTON 99
RADIOOFF 99
CBUTTON "again", 8, 0,"p", 0, 1, 21, 5, 1, 1, 2
PRINT "buttons made"
