/* Rugg/Feldman benchmark 2: a counting loop made of IF and GOTO. */
#include "../bench.h"

int main(void) {
    float r, k = 0;
    for (r = 1; r <= 10000; r += 1) {
        k = 0;
        do {
            k = k + 1;
            KEEPF(k);
        } while (k < 1000);
    }
    printf("CHECK %.0f %.0f\n", r, k);
    return 0;
}
