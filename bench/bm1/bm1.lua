-- Rugg/Feldman benchmark 1: an empty FOR loop of 1000 steps.
-- A numeric for's variable is local to the loop: the values it has after the
-- loop in BASIC (one step past the end) are printed as such.
local R, K = 60000, 1000
for r = 1, R do
  for k = 1, K do
  end
end
io.write("CHECK ", R + 1, " ", K + 1, "\n")
