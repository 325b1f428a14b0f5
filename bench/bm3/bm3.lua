-- Rugg/Feldman benchmark 3: BM2 with arithmetic on the counter.
local R, k, a = 10000, 0, 0
for r = 1, R do
  k = 0
  ::l40::
  k = k + 1
  a = k / k * k + k - k
  if k < 1000 then goto l40 end
end
io.write("CHECK ", R + 1, " ", k, " ", a, "\n")
