' PRINT USING: an invoice with the amounts in aligned columns. Each # is a
' digit, the point and the commas go where the format shows them, and the
' text around the fields is printed as it stands.
PRINT "Item            Qty        Price"
PRINT USING "Pencils         ###   ###,###.##"; 12; 3.6
PRINT USING "Paper           ###   ###,###.##"; 500; 1234.5
PRINT USING "Computer        ###   ###,###.##"; 1; 99999.99
PRINT USING "Total                 ###,###.##"; 3.6 + 1234.5 + 99999.99
