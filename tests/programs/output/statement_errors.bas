' Malformed output, input and data statements are compile errors (the INPUT
' prompt a warning), each on its own line; nothing of them is compiled.
PRINT USING ; 5
INPUT "Name" N$
DIM A(10
DIM B()
COLOR 4
LOCATE ,
LOCATE 5,
SETERRLEVEL
CHAIN
READ
