' A string without its closing quote runs to the end of its line: the
' compiler warns and names the line, and the program still runs. A quote
' in a remark or a comment starts no string.
PRINT "Hello
PRINT "closed"; " twice"
REM "a quote in a remark
PRINT "ok" ' and "one in a comment
