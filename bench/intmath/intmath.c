/* 16-bit integer arithmetic: a wrapping random generator and sums. */
#include "../bench.h"

int main(void) {
    int16_t x = 1, s = 0, t = 0, y, z, r, i;
    for (r = 1; r <= 6000; r++) {
        for (i = 1; i <= 1000; i++) {
            x = wrap16(wrap16(x * 25173) + 13849);
            y = wrap16(x / 7);
            z = wrap16(x & 255);
            s = wrap16(s + wrap16(y - z));
            t = wrap16(t + wrap16(s / 3));
        }
    }
    printf("CHECK %d %d %d\n", x, s, t);
    return 0;
}
