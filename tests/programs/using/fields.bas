' PRINT USING fields: rounding, carry, the overflow mark, commas and literal text.
PRINT USING "a=###.##"; 3.14159
PRINT USING "b=###.##"; 2.345
PRINT USING "c=###.##"; -1.5
PRINT USING "d=###"; 2.7
PRINT USING "e=###"; 12345
PRINT USING "f=#,###"; 1234
PRINT USING "g=#,###"; 12
PRINT USING "h=#,###,###.##"; 123456.5
PRINT USING "i=#.#"; 9.96
PRINT USING "j=##.#"; -9.96
PRINT USING "k=#.###"; 0.9996
PRINT USING "Total: ## units"; 42
PRINT USING "[#####.########]"; 1.5
