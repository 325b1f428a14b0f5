/* Arrays: an integer and a float vector and a two-dimensional table. */
#include "../bench.h"

/* Fills two vectors with simple ramps, runs 25,000 passes of masked sums over them and a table,
   and prints the three totals. */
int main(void) {
    static int16_t a[101], m[10][10];
    static float b[101];
    float r, s = 0, t = 0, u = 0;
    for (int16_t i = 0; i <= 100; i++) {
        a[i] = i;
        b[i] = i * 0.5f;
    }
    for (r = 1; r <= 25000; r += 1) {
        for (int16_t i = 1; i <= 100; i++) {
            /* Element i - 1 already holds this pass's value, so a becomes a running sum: 0, 1, 2,
               3 turns into 0, 1, 3, 6. */
            a[i] = wrap16(wrap16(a[i - 1] + a[i]) & 1023);
            b[i] = b[i] + a[i] * 0.25f;
            if (b[i] >= 1000) b[i] = b[i] - 1000;
        }
        for (int16_t j = 0; j <= 9; j++)
            for (int16_t k = 0; k <= 9; k++)
                m[j][k] = wrap16(wrap16(m[k][j] + a[j * 10 + k]) & 4095);
        KEEPF(r);
    }
    for (int16_t i = 0; i <= 100; i++) {
        s = s + a[i];
        t = t + b[i];
    }
    for (int16_t j = 0; j <= 9; j++)
        for (int16_t k = 0; k <= 9; k++)
            u = u + m[j][k];
    printf("CHECK %.0f %.0f %.0f\n", s, t * 4, u);
    return 0;
}
