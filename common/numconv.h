// Number conversions every part of the system must do the same way.
#pragma once

#include <cmath>
#include <cstdint>

namespace common {

// Float to integer: drop the fraction (toward zero), then keep the low 16
// bits as a signed value, so 40000.7 becomes -25536. Values beyond the range
// of a 64-bit integer keep the low bits of the saturated value; NaN gives 0.
inline int16_t toint16(double v) {
    // Within the 32-bit range the conversion itself drops the fraction.
    if (v > -2147483648.0 && v < 2147483648.0) return int16_t(uint16_t(uint32_t(int32_t(v)) & 0xFFFF));
    if (std::isnan(v)) return 0;
    v = std::trunc(v);
    int64_t w;
    if (v >= 9.2e18)
        w = INT64_MAX;
    else if (v <= -9.2e18)
        w = INT64_MIN;
    else
        w = int64_t(v);
    return int16_t(uint16_t(uint64_t(w) & 0xFFFF));
}

// 16-bit two's-complement arithmetic: the result wraps.
inline int16_t wrap16(int32_t v) { return int16_t(uint16_t(uint32_t(v) & 0xFFFF)); }

} // namespace common
