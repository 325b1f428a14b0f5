' Text that used to compile to nothing without a word: each line is an error.
@@@
(1)
= 5
Y = 1 +
Q = 2 *
R = * 2
S = 1 2
PRINT 3 -
LINE INPUT N
