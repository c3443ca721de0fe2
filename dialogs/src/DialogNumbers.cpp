/*
 * Reads the number at the start of a text: whitespace, an optional sign, then digits up to the
 * first other character. Text without digits gives 0, and values too large for the result type are
 * clamped.
 */
#include "dialogs/DialogNumbers.h"

#include <algorithm>
#include <limits>

namespace vuna {
namespace {

// Above both 32-bit ranges, so a capped value still shows as too large, while kCap * 10 + 9 cannot
// overflow 64 bits.
constexpr std::uint64_t kCap = std::uint64_t(1) << 33;

bool Space(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// The magnitude (capped above 32 bits) and whether a minus came first.
std::uint64_t Magnitude(std::u16string_view text, bool& negative) {
    size_t i = 0;
    while (i < text.size() && Space(text[i])) ++i;
    negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    std::uint64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<std::uint64_t>(value * 10 + std::uint64_t(text[i] - u'0'), kCap);
    return value;
}

}  // namespace

std::int32_t LeadingInt(std::u16string_view text) {
    bool negative = false;
    const std::uint64_t value = Magnitude(text, negative);
    if (negative)
        return value > 2147483648ULL ? std::numeric_limits<std::int32_t>::min()
                                     : std::int32_t(-std::int64_t(value));
    return value > 2147483647ULL ? std::numeric_limits<std::int32_t>::max() : std::int32_t(value);
}

std::uint32_t LeadingUnsigned(std::u16string_view text) {
    bool negative = false;
    const std::uint64_t value = Magnitude(text, negative);
    if (value > 0xFFFFFFFFULL) return 0xFFFFFFFFu;
    // A minus wraps round instead of clamping to 0: "-1" gives 4294967295.
    return negative ? std::uint32_t(0u - std::uint32_t(value)) : std::uint32_t(value);
}

}  // namespace vuna
