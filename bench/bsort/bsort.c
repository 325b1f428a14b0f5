/* Bubble sort of a string array of four-letter words. Strings are values,
 * as in BASIC: each assignment copies the text. */
#include "../bench.h"

typedef struct {
    int len;
    char text[8];
} word;

static void copy(word* to, const word* from) {
    memcpy(to->text, from->text, from->len);
    to->len = from->len;
}

/* The dialect's comparison: a shorter string is less, then the bytes. */
static int greater(const word* a, const word* b) {
    if (a->len != b->len) return a->len > b->len;
    return memcmp(a->text, b->text, a->len) > 0;
}

int main(void) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static word w[101], t;
    float r, x = 1, s = 0;
    for (r = 1; r <= 300; r += 1) {
        for (int16_t i = 1; i <= 100; i++) {
            w[i].len = 0;
            for (int16_t k = 1; k <= 4; k++) {
                x = x * 17 + 3;
                x = x - (float)(int16_t)floorf(x / 1024) * 1024;
                w[i].text[w[i].len++] = alphabet[(int)(x - (float)(int16_t)floorf(x / 26) * 26)];
            }
        }
        for (int16_t i = 1; i <= 99; i++)
            for (int16_t j = 1; j <= 100 - i; j++)
                if (greater(&w[j], &w[j + 1])) {
                    copy(&t, &w[j]);
                    copy(&w[j], &w[j + 1]);
                    copy(&w[j + 1], &t);
                    s = s + 1;
                }
    }
    printf("CHECK %.7g %.7g %.7g %.4s %.4s %.4s\n", r, s, x, w[1].text, w[50].text, w[100].text);
    return 0;
}
