/* Rugg/Feldman benchmark 4: BM2 with arithmetic on constants.
 * A = K / 2 * 3 + 4 - 5 in the order the BASIC version computes it; 4 - 5
 * is an integer operation there. */
#include "../bench.h"

int main(void) {
    float r, k = 0, a = 0;
    for (r = 1; r <= 6000; r += 1) {
        k = 0;
        do {
            k = k + 1;
            KEEPF(k);
            int16_t c4 = 4, c5 = 5;
            KEEPI(c4);
            a = (k / 2) * 3 + (float)wrap16(c4 - c5);
            KEEPF(a);
        } while (k < 1000);
    }
    printf("CHECK %.0f %.0f %.0f\n", r, k, a);
    return 0;
}
