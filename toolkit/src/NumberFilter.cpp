#include "toolkit/NumberFilter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vuna {

namespace {

bool IsComparison(char16_t c) { return c == u'<' || c == u'=' || c == u'>'; }

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The number's characters as ASCII, up to the first character that cannot belong to it.
std::string AsciiPrefix(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) {
        if (c >= 0x80) {
            break;
        }
        out.push_back(char(c));
    }
    return out;
}

// As the C library reads a number: leading blanks, an optional sign, then as much as forms one;
// 0 when nothing does. Whole numbers saturate instead of wrapping.
int64_t ReadWhole(std::string_view s) {
    size_t i = s.find_first_not_of(" \t");
    if (i == std::string_view::npos) {
        return 0;
    }
    bool negative = false;
    if (s[i] == '+' || s[i] == '-') {
        negative = s[i] == '-';
        ++i;
    }
    uint64_t magnitude = 0;
    const uint64_t limit = negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                                    : uint64_t(std::numeric_limits<int64_t>::max());
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        const uint64_t digit = uint64_t(s[i] - '0');
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    if (negative) {
        return magnitude == limit ? std::numeric_limits<int64_t>::min() : -int64_t(magnitude);
    }
    return int64_t(magnitude);
}

double ReadDecimal(std::string_view s) {
    size_t i = s.find_first_not_of(" \t");
    if (i == std::string_view::npos) {
        return 0.0;
    }
    bool negative = false;
    if (s[i] == '+' || s[i] == '-') {
        negative = s[i] == '-';
        ++i;
    }
    double value = 0.0;
    const auto parsed = std::from_chars(s.data() + i, s.data() + s.size(), value, std::chars_format::general);
    if (parsed.ec == std::errc::result_out_of_range) {
        value = std::numeric_limits<double>::infinity();
    } else if (parsed.ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

std::u16string Widen(std::string_view s) { return std::u16string(s.begin(), s.end()); }

}  // namespace

std::u16string ToggleNumberSign(uint32_t flags, std::u16string_view text, bool* negativeBefore) {
    size_t prefix = 0;
    while (prefix < text.size() && IsComparison(text[prefix])) {
        ++prefix;
    }
    const std::string number = AsciiPrefix(text.substr(prefix));
    std::u16string out(text.substr(0, prefix));
    if (flags & kEditDecimals) {
        const double value = ReadDecimal(number);
        *negativeBefore = std::signbit(value);
        // Six decimals, whatever the locale.
        char buffer[400];
        const auto written =
            std::to_chars(buffer, buffer + sizeof buffer, -value, std::chars_format::fixed, 6);
        out += Widen(std::string_view(buffer, size_t(written.ptr - buffer)));
    } else {
        const int64_t value = ReadWhole(number);
        *negativeBefore = value < 0;
        const int64_t negated =
            value == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : -value;
        out += Widen(std::to_string(negated));
    }
    return out;
}

NumberFilterResult FilterNumberChar(uint32_t flags, char16_t c, std::u16string_view text, uint32_t start,
                                    uint32_t end) {
    NumberFilterResult result;
    if (!(flags & (kEditWholeNumbers | kEditDecimals)) || c == u'\b') {
        return result;
    }
    const uint32_t length = uint32_t(text.size());
    start = std::min(start, length);
    end = std::clamp(end, start, length);
    if ((flags & kEditSignToggle) && c == u'-') {
        bool negative = false;
        result.accept = false;
        result.replaced = true;
        result.text = ToggleNumberSign(flags, text, &negative);
        const uint32_t newLength = uint32_t(result.text.size());
        const auto move = [&](uint32_t at) {
            const int64_t moved = int64_t(at) + (negative ? -1 : 1);
            return uint32_t(std::clamp<int64_t>(moved, 0, newLength));
        };
        result.selectionStart = move(start);
        result.selectionEnd = move(end);
        return result;
    }

    std::u16string candidate(text.substr(0, start));
    candidate += c;
    candidate += text.substr(end);
    result.accept = false;
    int32_t lastMinus = -1;
    int32_t firstDigit = -1;
    int32_t dots = 0;
    // Count and position of '<', '=' and '>'.
    int32_t counts[3] = {0, 0, 0};
    int32_t positions[3] = {-1, -1, -1};
    for (size_t i = 0; i < candidate.size(); ++i) {
        const char16_t ch = candidate[i];
        const int32_t at = int32_t(i);
        if (ch == u'-') {
            lastMinus = at;
        } else if (ch == u'.') {
            if (!(flags & kEditDecimals) || ++dots > 1) {
                return result;
            }
        } else if (IsComparison(ch)) {
            if (!(flags & kEditComparisons)) {
                return result;
            }
            const int k = ch == u'<' ? 0 : ch == u'=' ? 1 : 2;
            if (++counts[k] > 1) {
                return result;
            }
            positions[k] = at;
        } else if (IsDigit(ch)) {
            if (firstDigit < 0) {
                firstDigit = at;
            }
        } else {
            return result;
        }
    }
    const int32_t less = positions[0], equal = positions[1], greater = positions[2];
    // "=>" and "=<" are no comparisons.
    if ((equal >= 0 && greater > equal) || (equal >= 0 && less > equal)) {
        return result;
    }
    if (firstDigit < 0) {
        result.accept = true;
        return result;
    }
    for (const int32_t position : {less, equal, greater, lastMinus}) {
        if (position > firstDigit) {
            return result;
        }
    }
    result.accept = true;
    return result;
}

}  // namespace vuna
