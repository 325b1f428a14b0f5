' Errors that say in words what is wrong: two PRINT items without a
' separator (one error for the statement), and a comma inside parentheses
' that ends the file name of an OPEN.
X = 1
PRINT "X="X
OPEN LEFT$("A.TXT", 5) FOR OUTPUT AS #1
