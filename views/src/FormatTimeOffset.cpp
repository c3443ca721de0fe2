#include "views/FormatTimeOffset.h"

#include <cstdio>

namespace vuna {

std::u16string FormatTimeOffset(int64_t microseconds) {
    const bool negative = microseconds < 0;
    // The magnitude of the most negative value still fits an unsigned number.
    const uint64_t value = negative ? 0 - uint64_t(microseconds) : uint64_t(microseconds);
    const uint64_t seconds = value / 1000000;
    const uint64_t fraction = value % 1000000;
    char text[64];
    int n = std::snprintf(text, sizeof text, "%c%02llu:%02llu", negative ? '-' : '+',
                          (unsigned long long)(seconds / 3600), (unsigned long long)(seconds / 60 % 60));
    if (seconds % 60 != 0 || fraction != 0) {
        n += std::snprintf(text + n, sizeof text - size_t(n), ":%02llu", (unsigned long long)(seconds % 60));
    }
    // Every microsecond shows, so that the text reads back as the same offset.
    uint64_t decimals = fraction;
    if (decimals != 0) {
        int digits = 6;
        while (decimals % 10 == 0) {
            decimals /= 10;
            --digits;
        }
        std::snprintf(text + n, sizeof text - size_t(n), ".%0*llu", digits, (unsigned long long)decimals);
    }
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

}  // namespace vuna
