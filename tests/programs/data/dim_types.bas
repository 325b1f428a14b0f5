' DIM of every element type and of one to three dimensions.
DIM A(3), B%(2, 2), C$(1, 1, 1)
DIM D(10,20), E$(5)
A(3) = 1.5: B%(2, 1) = 7: C$(1, 0, 1) = "deep"
D(10, 20) = -2: E$(5) = "last"
PRINT A(3); B%(2, 1); C$(1, 0, 1); D(10, 20); E$(5)
N = 4
DIM F(N + 1)
F(5) = 55
PRINT F(5); A(0); "["; E$(0); "]"
