' LINE INPUT from the keyboard takes the whole line, commas and quotes
' included, into its one string; INPUT still ends a field at a comma.
LINE INPUT "Name"; N$
PRINT "["; N$; "]"
DIM A$(2)
LINE INPUT A$(2)
PRINT "["; A$(2); "]"
INPUT "Again"; M$
PRINT "["; M$; "]"
