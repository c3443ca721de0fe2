/*
 * Small text helpers that turn levels, numbers and file extensions into UTF-16 strings, and a
 * character range back into a number. They hold no state and do not call each other. None of them
 * reports an error: odd input ends in a defined value such as 0, a clamped number or an empty
 * string.
 */
#include "app/frame/FrameTexts.h"

#include <limits>

namespace vuna {

// Three spaces a level: level 2 gives six, level 0 an empty string.
std::u16string IndentText(size_t level) { return std::u16string(3 * level, u' '); }

// Skips blanks and tabs, takes one optional sign and reads digits up to the first other character:
// " -12x" gives -12, while "--5" and "abc" give 0. A null pointer on either side also gives 0.
int32_t ParseIntRange(const char16_t* begin, const char16_t* end) {
    if (!begin || !end) return 0;
    const char16_t* at = begin;
    while (at < end && (*at == u' ' || *at == u'\t')) ++at;
    bool negative = false;
    if (at < end && (*at == u'-' || *at == u'+')) negative = *at++ == u'-';
    // Counted towards the sign's limit so that the lowest value needs no special case.
    const int64_t limit = negative ? -int64_t(std::numeric_limits<int32_t>::min())
                                   : int64_t(std::numeric_limits<int32_t>::max());
    int64_t magnitude = 0;
    for (; at < end && *at >= u'0' && *at <= u'9'; ++at) {
        magnitude = magnitude * 10 + (*at - u'0');
        // Clamped after each digit, so the 64-bit product cannot overflow however long the text
        // is: "5000000000" gives 2147483647.
        if (magnitude > limit) magnitude = limit;
    }
    return int32_t(negative ? -magnitude : magnitude);
}

std::u16string FormatInt(int64_t number) {
    // Built by hand: the locale's digit grouping must never reach these texts.
    const bool negative = number < 0;
    // Negated as unsigned, since the lowest int64 has no positive counterpart.
    uint64_t magnitude = negative ? 0 - uint64_t(number) : uint64_t(number);
    std::u16string digits;
    // The body runs before the test, so 0 still yields "0".
    do {
        digits.insert(digits.begin(), char16_t(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    return negative ? u"-" + digits : digits;
}

// "*.log" and "log" both become ".log"; "*" alone becomes empty and gets no dot.
std::u16string NormaliseExtension(std::u16string_view text) {
    std::u16string out;
    for (const char16_t c : text)
        if (c != u'*' && c != u' ') out += c;
    if (!out.empty() && out.front() != u'.') out.insert(out.begin(), u'.');
    return out;
}

std::vector<std::u16string> MakeTextList(const std::array<std::u16string_view, 5>& texts) {
    return {texts.begin(), texts.end()};
}

}  // namespace vuna
