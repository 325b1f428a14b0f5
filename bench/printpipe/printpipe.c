/* PRINT to a pipe: numbers in print zones, line after line, through stdio. */
#include "../bench.h"

int main(void) {
    float r, s = 0;
    int16_t i = 0;
    for (r = 1; r <= 100; r += 1) {
        for (i = 1; i <= 1000; i++) {
            float x = i * 0.25f;
            printf(" %-13d %-13.7g %-13.7g END\n", i, x, x + r);
            s = s + x;
        }
        if (s >= 100000) s = s - 100000;
    }
    printf("CHECK %.7g %d %.7g\n", r, i, s);
    return 0;
}
