' LPRINT sends its items to the printer, with the same zones and blanks as
' PRINT; the screen is left alone.
LPRINT "AB", "C"
LPRINT 5; -2
PRINT "screen"
LPRINT
