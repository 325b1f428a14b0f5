-- Sieve of Eratosthenes over 8191 flags (the classic magazine benchmark).
local f = {}
local R, c = 500, 0
for r = 1, R do
  c = 0
  for i = 0, 8190 do
    f[i] = 1
  end
  for i = 0, 8190 do
    if f[i] ~= 0 then
      local p = i + i + 3
      local k = i + p
      while k <= 8190 do
        f[k] = 0
        k = k + p
      end
      c = c + 1
    end
  end
end
io.write("CHECK ", R + 1, " ", c, "\n")
