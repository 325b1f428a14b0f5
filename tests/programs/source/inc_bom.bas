20 PRINT "the include file starts with a mark too"
