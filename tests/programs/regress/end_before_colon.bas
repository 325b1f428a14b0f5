' END directly followed by a colon ends the program like END on its own,
' instead of defining a label named END.
IF 1 = 2 THEN PRINT "not taken": END: PRINT "not taken"
PRINT "between"
END:PRINT "not reached"
PRINT "not reached either"
