/* Rugg/Feldman benchmark 7: BM6 storing into the array. */
#include "../bench.h"

/* Runs a counting loop whose every step computes a, calls this empty function and stores a into
   five array elements. The asm statement keeps the call alive. */
__attribute__((noinline)) static void sub900(void) { __asm__ volatile(""); }

int main(void) {
    float m[6] = {0};
    float r, k = 0, a = 0, l;
    for (r = 1; r <= 3000; r += 1) {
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
                /* l runs from 1 to 5, so element 0 stays unused. */
                m[(int)l] = a;
                KEEPF(l);
            }
        } while (k < 1000);
    }
    printf("CHECK %.0f %.0f %.0f %.0f\n", r, k, a, m[5]);
    return 0;
}
