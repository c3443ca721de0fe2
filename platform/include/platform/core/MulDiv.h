#pragma once

#include <cstdint>

namespace plat {

// a * b / c with a 64-bit intermediate, rounded half away from zero. A zero divisor or a result
// outside 32 bits gives -1, which is what DPI scaling code expects to see on failure.
constexpr int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) {
        return -1;
    }
    const int64_t num = int64_t(a) * int64_t(b);
    const bool negative = (num < 0) != (c < 0);
    const uint64_t absNum = num < 0 ? uint64_t(-num) : uint64_t(num);
    const uint64_t absDen = c < 0 ? uint64_t(-int64_t(c)) : uint64_t(c);
    const uint64_t q = (absNum + absDen / 2) / absDen;
    if (negative ? q > uint64_t(INT32_MAX) + 1 : q > uint64_t(INT32_MAX)) {
        return -1;
    }
    return negative ? int32_t(-int64_t(q)) : int32_t(q);
}

}  // namespace plat
