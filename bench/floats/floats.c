/* Float arithmetic: a polynomial summed in exact binary fractions, in the
 * order the BASIC version computes it. */
#include "../bench.h"

int main(void) {
    float s = 0, c = 0, r, i, x, y;
    for (r = 1; r <= 5000; r += 1) {
        for (i = 1; i <= 1000; i += 1) {
            KEEPF(i);
            x = i * 0.25f;
            y = x * (x / 8) - x / 2 + 1.5f;
            s = s + y;
            if (s >= 8192) {
                s = s - 8192;
                c = c + 1;
            }
        }
    }
    printf("CHECK %.0f %.0f %.0f\n", floorf(s), floorf((s - floorf(s)) * 128), c);
    return 0;
}
