-- Rugg/Feldman benchmark 4: BM2 with arithmetic on constants.
local R, k, a = 6000, 0, 0
for r = 1, R do
  k = 0
  ::l40::
  k = k + 1
  a = k / 2 * 3 + 4 - 5
  if k < 1000 then goto l40 end
end
io.write("CHECK ", R + 1, " ", k, " ", a, "\n")
