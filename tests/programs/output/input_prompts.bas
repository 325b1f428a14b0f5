' INPUT prompts: ";" adds "? ", "," prints the prompt as written, no prompt
' prints "? "; several items share one line; INPUT; keeps the line open.
INPUT "Name"; N$
PRINT "name=["; N$; "]"
INPUT "Age", A
PRINT "age="; A
INPUT X, Y
PRINT "sum="; X + Y
INPUT; "No newline"; Z$
PRINT "|z="; Z$
INPUT "Two"; P, Q$
PRINT "p="; P; "q="; Q$
