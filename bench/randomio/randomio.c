/* Random records: 32-byte records chosen by a generator, each read with
 * fread and written back with fwrite at its position. */
#include <stdlib.h>

#include "../bench.h"

typedef struct {
    char key[8];
    char text[24];
} record;

/* LSET: the text padded with blanks to the field's width. */
static void lset(char* field, int width, const char* text) {
    int n = (int)strlen(text);
    if (n > width) n = width;
    memcpy(field, text, n);
    memset(field + n, ' ', width - n);
}

static float val(const char* field, int width) {
    char t[32];
    memcpy(t, field, width);
    t[width] = 0;
    return strtof(t, NULL);
}

int main(void) {
    FILE* f = fopen("RANDOMIO.DAT", "w+b");
    record rec;
    char num[32];
    float r, i, x = 1, s = 0;
    if (!f) return 1;
    for (r = 1; r <= 1024; r += 1) {
        snprintf(num, sizeof num, " %.7g", r);
        lset(rec.key, 8, num);
        lset(rec.text, 24, "RECORD");
        fseek(f, (long)(r - 1) * 32, SEEK_SET);
        fwrite(&rec, 32, 1, f);
    }
    for (i = 1; i <= 100000; i += 1) {
        x = x * 17 + 3;
        x = x - (float)(int16_t)floorf(x / 1024) * 1024;
        fseek(f, (long)x * 32, SEEK_SET);
        if (fread(&rec, 32, 1, f) != 1) return 1;
        s = s + val(rec.key, 8);
        snprintf(num, sizeof num, " %.7g", val(rec.key, 8) + 1);
        lset(rec.key, 8, num);
        fseek(f, (long)x * 32, SEEK_SET);
        fwrite(&rec, 32, 1, f);
        if (s >= 1000000) s = s - 1000000;
    }
    fseek(f, 499L * 32, SEEK_SET);
    if (fread(&rec, 32, 1, f) != 1) return 1;
    printf("CHECK %.7g %.7g %.7g %.7g\n", i, s, val(rec.key, 8), x);
    fclose(f);
    remove("RANDOMIO.DAT");
    return 0;
}
