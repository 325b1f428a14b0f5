/* Rugg/Feldman benchmark 1: an empty FOR loop of 1000 steps. */
#include "../bench.h"

int main(void) {
    float r, k = 0;
    for (r = 1; r <= 60000; r += 1) {
        for (k = 1; k <= 1000; k += 1)
            KEEPF(k);
        KEEPF(r);
    }
    printf("CHECK %.0f %.0f\n", r, k);
    return 0;
}
