-- Output to /dev/null: text and numbers, line after line.
local write = io.write
local R, I, n = 200, 1000, 0
for r = 1, R do
  for i = 1, I do
    write("LINE ", i, " OF BLOCK ", r, " IS WRITTEN AND THROWN AWAY\n")
    n = n + i
  end
  if n >= 1000000 then n = n - 1000000 end
end
write("CHECK ", R + 1, " ", I + 1, " ", n, "\n")
