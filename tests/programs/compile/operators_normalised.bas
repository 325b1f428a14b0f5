PRINT "1<=2"; 1<=2; " 1=<2"; 1=<2; " 2>=1"; 2>=1; " 2=>1"; 2=>1
PRINT "1<>1"; 1<>1; " 1<>2"; 1<>2
PRINT "(6)AND(3)"; (6)AND(3); " 6 AND 3"; 6 AND 3; " 4 OR 1"; 4 OR 1
A$ = "a OR b <= c"
print "text in quotes keeps its case: "; a$
