/* Start-up: the smallest program. */
#include "../bench.h"

int main(void) {
    puts("HELLO");
    return 0;
}
