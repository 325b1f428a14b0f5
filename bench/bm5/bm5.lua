-- Rugg/Feldman benchmark 5: BM4 with a GOSUB (a call of an empty function).
local function sub900() end
local R, k, a = 5000, 0, 0
for r = 1, R do
  k = 0
  ::l40::
  k = k + 1
  a = k / 2 * 3 + 4 - 5
  sub900()
  if k < 1000 then goto l40 end
end
io.write("CHECK ", R + 1, " ", k, " ", a, "\n")
