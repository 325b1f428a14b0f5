/* Rugg/Feldman benchmark 6: BM5 with an array and an inner FOR loop. */
#include "../bench.h"

/* Counts k to 1000 in each pass, with arithmetic, a call and an empty inner loop per step. The
   empty asm statement keeps the calls to this bodiless function from being dropped. */
__attribute__((noinline)) static void sub900(void) { __asm__ volatile(""); }

int main(void) {
    float r, k = 0, a = 0, l;
    for (r = 1; r <= 5000; r += 1) {
        k = 0;
        do {
            k = k + 1;
            KEEPF(k);
            int16_t c4 = 4, c5 = 5;
            KEEPI(c4);
            a = (k / 2) * 3 + (float)wrap16(c4 - c5);
            KEEPF(a);
            sub900();
            for (l = 1; l <= 5; l += 1) {
                KEEPF(l);
            }
        } while (k < 1000);
    }
    /* Prints 5001, 1000 and 1000 / 2 * 3 - 1 = 1499. */
    printf("CHECK %.0f %.0f %.0f\n", r, k, a);
    return 0;
}
