/* Text processing: words of a long string found by a search for the blank,
 * each taken out as a string of its own (as MID$ does) and compared. */
#include "../bench.h"

/* INSTR(p, s, t) for a one-character t. */
static int16_t instrchar(int16_t p, const string* s, char t) {
    const char* at = memchr(s->text + p - 1, t, s->len - (p - 1));
    return at ? (int16_t)(at - s->text + 1) : 0;
}

static void mid(string* to, const string* s, int16_t p, int16_t n) {
    memcpy(to->text, s->text + p - 1, n);
    to->len = n;
}

int main(void) {
    static const char w[] = "THE QUICK BROWN FOX JUMPS OVER A LAZY DOG ";
    static string t, m;
    float r, n = 0, c = 0, v = 0;
    for (int16_t i = 1; i <= 40; i++) {
        memcpy(t.text + t.len, w, sizeof w - 1);
        t.len += sizeof w - 1;
    }
    for (r = 1; r <= 2000; r += 1) {
        int16_t p = 1, q;
        while ((q = instrchar(p, &t, ' ')) != 0) {
            n = n + (q - p);
            mid(&m, &t, p, q - p);
            KEEPI(m.len);
            if (m.len == 3 && memcmp(m.text, "FOX", 3) == 0) c = c + 1;
            mid(&m, &t, p, 1);
            KEEPI(m.len);
            v = v + (unsigned char)m.text[0];
            p = q + 1;
        }
        if (v >= 100000) v = v - 100000;
    }
    printf("CHECK %.7g %.7g %.7g %.7g %d\n", r, n, c, v, t.len);
    return 0;
}
