-- String building with three and four terms in one assignment.
local sub, find, floor = string.sub, string.find, math.floor
local A = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
local R, t, s, l = 3000, 0, "", ""
for r = 1, R do
  s = ""
  for i = 1, 100 do
    local at = 1 + i - floor(i / 26) * 26
    s = s .. sub(A, at, at) .. "-"
  end
  l = ""
  for i = 1, 40 do
    local at = 1 + i - floor(i / 25) * 25
    l = l .. "<" .. sub(A, at, at + 1) .. ">"
  end
  t = t + #s + #l + (find(s, "Z-A", 1, true) or 0) + (find(l, "<YZ>", 1, true) or 0)
  if t >= 100000 then t = t - 100000 end
end
io.write("CHECK ", R + 1, " ", t, " ", #s, " ", #l, " ", sub(s, 45, 54), sub(l, 1, 8), "\n")
