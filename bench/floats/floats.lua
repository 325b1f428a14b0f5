-- Float arithmetic: a polynomial summed in exact binary fractions.
local floor = math.floor
local s, c = 0, 0
for r = 1, 5000 do
  for i = 1, 1000 do
    local x = i * 0.25
    local y = x * x / 8 - x / 2 + 1.5
    s = s + y
    if s >= 8192 then
      s = s - 8192
      c = c + 1
    end
  end
end
io.write("CHECK ", floor(s), " ", floor((s - floor(s)) * 128), " ", c, "\n")
