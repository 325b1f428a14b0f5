/* Sieve of Eratosthenes over 8191 flags (the classic magazine benchmark),
 * in 16-bit integers. */
#include "../bench.h"

/* Counts the odd primes from 3 to 16383, rebuilding the flags in each pass; index i stands for the
   number 2i + 3. */
int main(void) {
    static int16_t f[8192];
    int16_t r, i, k, p, c = 0;
    for (r = 1; r <= 500; r++) {
        c = 0;
        for (i = 0; i <= 8190; i++) {
            f[i] = 1;
            KEEPI(i);
        }
        for (i = 0; i <= 8190; i++) {
            if (f[i] == 0) continue;
            p = wrap16(i + i + 3);
            /* i + p is the index of 3p: for i = 0, p = 3 and index 3 means 9. */
            k = wrap16(i + p);
            while (k <= 8190) {
                f[k] = 0;
                k = wrap16(k + p);
            }
            c = wrap16(c + 1);
        }
    }
    printf("CHECK %d %d\n", r, c);
    return 0;
}
