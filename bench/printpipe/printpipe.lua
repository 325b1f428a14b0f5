-- Output to a pipe: numbers in tab-separated columns, line after line.
local write = io.write
local R, I, s = 100, 1000, 0
for r = 1, R do
  for i = 1, I do
    local x = i * 0.25
    write(i, "\t", x, "\t", x + r, "\tEND\n")
    s = s + x
  end
  if s >= 100000 then s = s - 100000 end
end
write("CHECK ", R + 1, " ", I + 1, " ", s, "\n")
