/*
 * Writes an integer with a dot between groups of three digits, keeping the sign apart.
 */
#include "engine/internal/FormatGroupedNumber.h"

#include "orvik/Format.h"

namespace vuna {

std::u16string FormatGroupedNumber(std::int64_t value) {
    const std::u16string digits = Orvik::format(u"%lld", static_cast<long long>(value));
    const std::size_t sign = !digits.empty() && digits[0] == u'-' ? 1 : 0;
    std::u16string out = digits.substr(0, sign);
    const std::size_t n = digits.size() - sign;
    for (std::size_t i = 0; i < n; ++i) {
        // Counts the digits still to come: 1234567 gets dots before 2 and 5.
        if (i > 0 && (n - i) % 3 == 0) out += u'.';
        out += digits[sign + i];
    }
    return out;
}

}  // namespace vuna
