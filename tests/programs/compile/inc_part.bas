PRINT "  from the include file"
