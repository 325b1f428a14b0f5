/* PRINT to /dev/null: text and numbers, line after line, through stdio. */
#include "../bench.h"

int main(void) {
    float r, n = 0;
    int16_t i = 0;
    for (r = 1; r <= 200; r += 1) {
        for (i = 1; i <= 1000; i++) {
            printf("LINE %d OF BLOCK %.7g IS WRITTEN AND THROWN AWAY\n", i, r);
            n = n + i;
        }
        if (n >= 1000000) n = n - 1000000;
    }
    printf("CHECK %.7g %d %.7g\n", r, i, n);
    return 0;
}
