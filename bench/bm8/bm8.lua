-- Rugg/Feldman benchmark 8: powers in a counting loop (LOG and SIN of the
-- original replaced by powers, as in the BASIC version).
local floor = math.floor
local R, k, a, b, c = 3000, 0, 0, 0, 0
for r = 1, R do
  k = 0
  ::l40::
  k = k + 1
  a = k ^ 2
  b = k ^ 0.5
  c = k ^ 1.5
  if k < 1000 then goto l40 end
end
io.write("CHECK ", R + 1, " ", k, " ", a, " ", floor(b * 1000), " ", floor(c), "\n")
