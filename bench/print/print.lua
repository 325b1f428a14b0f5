-- Heavy output: numbers and strings, line after line.
local write = io.write
local R, I = 200, 1000
for r = 1, R do
  for i = 1, I do
    write("ROW ", r, " ITEM ", i, " HALF ", i * 0.5, " TEXT OF THE LINE\n")
  end
end
write("CHECK ", R + 1, " ", I + 1, "\n")
