-- Formatted output in a loop: fixed-point columns, line after line.
local write, format = io.write, string.format
local R, I, t = 100, 1000, 0
for r = 1, R do
  for i = 1, I do
    local x = i * 0.25
    write(format("ITEM %5d COST %7.2f TAX %7.3f END\n", i, x, x / 4))
    t = t + x / 4
    if t >= 10000 then t = t - 10000 end
  end
end
write("CHECK ", R + 1, " ", I + 1, " ", t, "\n")
