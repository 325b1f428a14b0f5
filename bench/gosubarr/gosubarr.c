/* Nested GOSUB, three levels deep, working on array elements (calls that
 * are not inlined). */
#include "../bench.h"

/* Passes one shared state through a chain of three calls for each element: the integer is bumped,
   then the float, then the sum. The index travels inside the state, so main's loop counter is also
   the subroutines' argument. */
typedef struct {
    int16_t a[101];
    float b[101];
    float s;
    int16_t i;
} state;

__attribute__((noinline)) static void sub700(state* v) {
    v->s = v->s + (v->a[v->i] + v->b[v->i]);
    if (v->s >= 100000) v->s = v->s - 100000;
}

__attribute__((noinline)) static void sub600(state* v) {
    /* Element i - 1 was updated one call earlier in the same pass. */
    v->b[v->i] = v->b[v->i] + v->a[v->i - 1] * 0.5f;
    if (v->b[v->i] >= 1000) v->b[v->i] = v->b[v->i] - 1000;
    sub700(v);
}

__attribute__((noinline)) static void sub500(state* v) {
    v->a[v->i] = wrap16(v->a[v->i] + 1);
    if (v->a[v->i] > 999) v->a[v->i] = 0;
    sub600(v);
}

int main(void) {
    static state v;
    float r;
    for (r = 1; r <= 19990; r += 1)
        for (v.i = 1; v.i <= 100; v.i++)
            sub500(&v);
    printf("CHECK %.7g %.7g %d %.7g\n", r, v.s, v.a[50], v.b[99]);
    return 0;
}
