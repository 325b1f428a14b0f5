10 rem lower case keywords and names
20 for i = 1 to 3
30 print "line"; i
40 next i
50 a$ = "mixed": print a$; len(a$)
60 if i > 3 then print "done" ' a comment
70 end
