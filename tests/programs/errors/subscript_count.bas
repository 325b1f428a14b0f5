DIM B%(2, 3)
B%(1, 2) = 6
PRINT "B%(1,2) ="; B%(1, 2)
PRINT B%(1)
