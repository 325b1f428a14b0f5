-- Rugg/Feldman benchmark 6: BM5 with an array and an inner FOR loop.
local function sub900() end
local m = {0, 0, 0, 0, 0}
local R, k, a = 5000, 0, 0
for r = 1, R do
  k = 0
  ::l40::
  k = k + 1
  a = k / 2 * 3 + 4 - 5
  sub900()
  for l = 1, 5 do
  end
  if k < 1000 then goto l40 end
end
io.write("CHECK ", R + 1, " ", k, " ", a, "\n")
