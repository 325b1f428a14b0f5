PRINT "before"
A% = 1
B% = A% \ 0
PRINT "never printed"
