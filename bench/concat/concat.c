/* String building with three and four terms in one assignment. Strings are
 * values, as in BASIC: S$ = S$ + X + Y builds a new string from its terms
 * and copies it into S$. */
#include "../bench.h"

/* to = a + the n parts (text, length) */
static void concat(string* to, const string* a, int n, const char** parts, const int* lens) {
    string t;
    memcpy(t.text, a->text, a->len);
    t.len = a->len;
    for (int k = 0; k < n; k++) {
        memcpy(t.text + t.len, parts[k], lens[k]);
        t.len += lens[k];
    }
    memcpy(to->text, t.text, t.len);
    to->len = t.len;
}

int main(void) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    string s = {0, ""}, l = {0, ""};
    float r, t = 0;
    for (r = 1; r <= 3000; r += 1) {
        s.len = 0;
        for (int16_t i = 1; i <= 100; i++) {
            int16_t at = wrap16(1 + wrap16(i - wrap16(wrap16(i / 26) * 26)));
            const char* parts[] = {alphabet + at - 1, "-"};
            const int lens[] = {1, 1};
            concat(&s, &s, 2, parts, lens);
        }
        l.len = 0;
        for (int16_t i = 1; i <= 40; i++) {
            int16_t at = wrap16(1 + wrap16(i - wrap16(wrap16(i / 25) * 25)));
            const char* parts[] = {"<", alphabet + at - 1, ">"};
            const int lens[] = {1, 2, 1};
            concat(&l, &l, 3, parts, lens);
        }
        t = t + (float)s.len + (float)l.len + (float)instr(&s, "Z-A") + (float)instr(&l, "<YZ>");
        if (t >= 100000) t = t - 100000;
    }
    printf("CHECK %.0f %.0f %d %d %.10s%.8s\n", r, t, s.len, l.len, s.text + 44, l.text);
    return 0;
}
