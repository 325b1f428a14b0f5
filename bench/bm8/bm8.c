/* Rugg/Feldman benchmark 8: powers in a counting loop (LOG and SIN of the
 * original replaced by powers, as in the BASIC version). */
#include "../bench.h"

int main(void) {
    float r, k = 0, a = 0, b = 0, c = 0;
    for (r = 1; r <= 3000; r += 1) {
        k = 0;
        do {
            k = k + 1;
            KEEPF(k);
            float two = 2, half = 0.5f, threehalves = 1.5f;
            KEEPF(two);
            KEEPF(half);
            KEEPF(threehalves);
            a = powf1(k, two);
            b = powf1(k, half);
            c = powf1(k, threehalves);
            KEEPF(a);
            KEEPF(b);
            KEEPF(c);
        } while (k < 1000);
    }
    printf("CHECK %.0f %.0f %.0f %.0f %.0f\n", r, k, a, floorf(b * 1000), floorf(c));
    return 0;
}
