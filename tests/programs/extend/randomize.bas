' RANDOMIZE n repeats a sequence; without RANDOMIZE every run is the same.
A = RND
RANDOMIZE 5
B = RND: C = RND
RANDOMIZE 5
PRINT "same after RANDOMIZE 5:"; B = RND; C = RND
RANDOMIZE 6
PRINT "differs after RANDOMIZE 6:"; B <> RND
RANDOMIZE TIMER
RANDOMIZE
X = RND
PRINT "RND in range:"; X >= 0 AND X <= 1
