-- String building: appending one letter at a time, slicing, searching.
local sub, find, floor = string.sub, string.find, math.floor
local A = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
local R, t, s, b = 5000, 0, "", ""
for r = 1, R do
  s = ""
  for i = 1, 200 do
    local at = 1 + i - floor(i / 26) * 26
    s = s .. sub(A, at, at)
  end
  b = sub(s, 1, 10) .. sub(s, -10)
  t = t + #s + string.byte(b, 12) + (find(s, "XYZ", 1, true) or 0) + tonumber(tostring(r))
  if t >= 100000 then t = t - 100000 end
end
io.write("CHECK ", R + 1, " ", t, " ", #s, " ", b, "\n")
