' READ lists are split into one READ per variable; DATA spans several
' lines, quoted items keep commas and blanks, RESTORE goes back to a label.
READ A, B$, C
PRINT "a="; A; "b$=["; B$; "] c="; C
READ D$: READ E
PRINT "d$=["; D$; "] e="; E
READ F$, G$
PRINT "f$=["; F$; "] g$=["; G$; "]"
RESTORE again
READ H
PRINT "h="; H
RESTORE start
READ I
PRINT "i="; I
start: DATA 1, "two, with comma", 3
DATA "  spaced  ", 5
again: DATA 9.5, pear, apple
