' Chained from common_chain: the same COMMON list comes first.
COMMON N%, T, S$, V()
PRINT "second:"; N%; T; S$; V(3); X
