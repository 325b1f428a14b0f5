/* String building: appending one letter at a time, slicing, searching.
 * Strings are values, as in BASIC: S$ = S$ + X builds a new string and
 * copies it into S$, so every step copies the whole string. */
#include <stdlib.h>

#include "../bench.h"

static void concat(string* to, const string* a, const char* b, int blen) {
    string t;
    memcpy(t.text, a->text, a->len);
    memcpy(t.text + a->len, b, blen);
    t.len = a->len + blen;
    memcpy(to->text, t.text, t.len);
    to->len = t.len;
}

int main(void) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    string s = {0, ""}, b = {0, ""}, left = {0, ""};
    float r, t = 0;
    for (r = 1; r <= 5000; r += 1) {
        s.len = 0;
        for (int16_t i = 1; i <= 200; i++) {
            int16_t at = wrap16(1 + wrap16(i - wrap16(wrap16(i / 26) * 26)));
            concat(&s, &s, alphabet + at - 1, 1);
        }
        left.len = 10;
        memcpy(left.text, s.text, 10);
        concat(&b, &left, s.text + s.len - 10, 10);
        char num[32];
        snprintf(num, sizeof num, " %.7g", r);
        t = t + (float)s.len + (float)(unsigned char)b.text[11] + (float)instr(&s, "XYZ") +
            (float)strtod(num, NULL);
        if (t >= 100000) t = t - 100000;
    }
    b.text[b.len] = 0;
    printf("CHECK %.0f %.0f %d %s\n", r, t, s.len, b.text);
    return 0;
}
