' A UTF-8 source: its characters become code page 437, and one that code
' page 437 lacks is kept as "?" with a warning.
PRINT "Café, Müller, £5, ½"
PRINT "┌──┐"
PRINT "└──┘"
PRINT "ASC of é:"; ASC("é"); " of ─:"; ASC("─")
PRINT "Price: 5 €"
