/* Heavy PRINT output: numbers and strings, line after line, through stdio. */
#include "../bench.h"

int main(void) {
    float r;
    int16_t i = 0;
    for (r = 1; r <= 200; r += 1)
        for (i = 1; i <= 1000; i++)
            printf("ROW %.7g ITEM %d HALF %.7g TEXT OF THE LINE\n", r, i, (double)(i * 0.5f));
    printf("CHECK %.7g %d\n", r, i);
    return 0;
}
