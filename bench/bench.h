/* Helpers for the C reference versions of the workloads.
 *
 * Each reference does the arithmetic of the BASIC version in the same types:
 * 16-bit integers (int16_t, wrapping on every store) and 4-byte floats. An
 * interpreter really performs every statement of an empty or dead loop, so
 * the references keep the compiler from deleting or folding such loops:
 * KEEPI and KEEPF tell it that a variable may have been read and changed at
 * that point, at the cost of no instruction. */
#ifndef BENCH_H
#define BENCH_H

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#if defined(__x86_64__) || defined(__i386__)
#define KEEPI(x) __asm__ volatile("" : "+r"(x))
#define KEEPF(x) __asm__ volatile("" : "+x"(x))
#elif defined(__aarch64__)
#define KEEPI(x) __asm__ volatile("" : "+r"(x))
#define KEEPF(x) __asm__ volatile("" : "+w"(x))
#else
#define KEEPI(x) __asm__ volatile("" : "+m"(x))
#define KEEPF(x) __asm__ volatile("" : "+m"(x))
#endif

/* Stores a value into a 16-bit integer variable: keep the low 16 bits. */
static inline int16_t wrap16(int32_t v) { return (int16_t)(uint16_t)(uint32_t)v; }

/* A ^ B as the run time computes it: pow in double, stored as a float. */
static inline float powf1(float a, float b) { return (float)pow((double)a, (double)b); }

/* A string value of up to 2,048 characters, for the references that treat
 * strings as values as BASIC does. */
typedef struct {
    int len;
    char text[2049];
} string;

/* INSTR(s, find): the position of find in s from 1, or 0. */
static inline int instr(const string* s, const char* find) {
    int n = (int)strlen(find);
    for (int i = 0; i + n <= s->len; i++)
        if (memcmp(s->text + i, find, n) == 0) return i + 1;
    return 0;
}

#endif
