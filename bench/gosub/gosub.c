/* GOSUB and RETURN, two levels deep (calls that are not inlined). */
#include "../bench.h"

typedef struct {
    float c;
    int16_t d;
} counters;

__attribute__((noinline)) static void sub600(counters* v) {
    v->d = wrap16(v->d + 1);
    if (v->d >= 999) v->d = 0;
}

__attribute__((noinline)) static void sub500(counters* v) {
    v->c = v->c + 1;
    sub600(v);
}

int main(void) {
    counters v = {0, 0};
    float r;
    for (r = 1; r <= 8000; r += 1)
        for (int16_t i = 1; i <= 1000; i++)
            sub500(&v);
    printf("CHECK %.0f %d\n", v.c, v.d);
    return 0;
}
