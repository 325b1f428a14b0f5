' The file statements' own compile errors.
OPEN "F.TXT"
OPEN "F.TXT", INPUT, #1
OPEN "F.TXT" FOR READING AS #1
OPEN "F.DAT" AS #1 LEN 64
CLOSE 1
GET #1, 5,
PUT #1, 5,
FIELD #1, 20 N$
KILL
