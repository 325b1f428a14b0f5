/* PRINT USING in a loop: fixed-point columns, line after line, through stdio. */
#include "../bench.h"

int main(void) {
    float r, t = 0;
    int16_t i = 0;
    for (r = 1; r <= 100; r += 1)
        for (i = 1; i <= 1000; i++) {
            float x = i * 0.25f;
            printf("ITEM %5d COST %7.2f TAX %7.3f END\n", i, x, x / 4);
            t = t + x / 4;
            if (t >= 10000) t = t - 10000;
        }
    printf("CHECK %.7g %d %.7g\n", r, i, t);
    return 0;
}
