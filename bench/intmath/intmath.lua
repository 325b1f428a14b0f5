-- 16-bit integer arithmetic: a wrapping random generator and sums. Numbers
-- keep their low 16 bits explicitly after each store, (v + 32768) % 65536
-- - 32768, and x / 7 is truncated toward zero, as 16-bit division does.
local fmod = math.fmod
local x, s, t = 1, 0, 0
for r = 1, 6000 do
  for i = 1, 1000 do
    x = (x * 25173 + 13849 + 32768) % 65536 - 32768
    local y = (x - fmod(x, 7)) / 7
    local z = x % 256
    s = (s + (y - z) + 32768) % 65536 - 32768
    t = (t + (s - fmod(s, 3)) / 3 + 32768) % 65536 - 32768
  end
end
io.write("CHECK ", x, " ", s, " ", t, "\n")
