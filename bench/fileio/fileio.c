/* Text files: 100,000 lines written with fprintf and read back with fgets,
 * each split into its number and its text. */
#include <stdlib.h>

#include "../bench.h"

int main(void) {
    FILE* f = fopen("FILEIO.TXT", "w");
    float i, s = 0, n = 0;
    char line[300], text[300] = "";
    if (!f) return 1;
    for (i = 1; i <= 100000; i += 1)
        fprintf(f, " %.7g ITEM OF THE LIST\r\n", i);
    fclose(f);
    f = fopen("FILEIO.TXT", "r");
    if (!f) return 1;
    while (fgets(line, sizeof line, f)) {
        char* end;
        float x = strtof(line, &end);
        while (*end == ' ')
            end++;
        size_t len = strcspn(end, "\r\n");
        memcpy(text, end, len);
        text[len] = 0;
        s = s + x;
        n = n + (float)len;
        if (s >= 1000000) s = s - 1000000;
    }
    fclose(f);
    remove("FILEIO.TXT");
    printf("CHECK %.7g %.7g %.7g %s\n", i, s, n, text);
    return 0;
}
