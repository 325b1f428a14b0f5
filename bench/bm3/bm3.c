/* Rugg/Feldman benchmark 3: BM2 with arithmetic on the counter.
 * A = K / K * K + K - K in the order the BASIC version computes it. */
#include "../bench.h"

int main(void) {
    float r, k = 0, a = 0;
    for (r = 1; r <= 10000; r += 1) {
        k = 0;
        do {
            k = k + 1;
            KEEPF(k);
            a = (k / k) * k + (k - k);
            KEEPF(a);
        } while (k < 1000);
    }
    printf("CHECK %.0f %.0f %.0f\n", r, k, a);
    return 0;
}
