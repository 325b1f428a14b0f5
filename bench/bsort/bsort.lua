-- Bubble sort of a string array of four-letter words.
local sub, floor = string.sub, math.floor
local A = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
local w = {}
local R, x, s = 300, 1, 0
for r = 1, R do
  for i = 1, 100 do
    w[i] = ""
    for k = 1, 4 do
      x = x * 17 + 3
      x = x - floor(x / 1024) * 1024
      local at = 1 + x - floor(x / 26) * 26
      w[i] = w[i] .. sub(A, at, at)
    end
  end
  for i = 1, 99 do
    for j = 1, 100 - i do
      if w[j] > w[j + 1] then
        w[j], w[j + 1] = w[j + 1], w[j]
        s = s + 1
      end
    end
  end
end
io.write("CHECK ", R + 1, " ", s, " ", x, " ", w[1], " ", w[50], " ", w[100], "\n")
