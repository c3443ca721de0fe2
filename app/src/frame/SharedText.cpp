#include "app/frame/SharedText.h"

#include <stdexcept>

#include "orvik/Calendar.h"
#include "toolkit/FormatString.h"

namespace vuna {
namespace {

// "%lld" with a "." before every further group of three digits, counted from the right.
std::u16string GroupDigits(int64_t value) {
    const std::u16string digits = FormatString(u"%lld", (long long)value);
    const size_t sign = !digits.empty() && digits[0] == u'-' ? 1 : 0;
    std::u16string grouped;
    const size_t count = digits.size() - sign;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0) grouped += u'.';
        grouped += digits[sign + i];
    }
    return digits.substr(0, sign) + grouped;
}

}  // namespace

std::u16string FormatFileSize(int64_t bytes) {
    constexpr int64_t kMiB = int64_t(1) << 20;
    constexpr int64_t kGiB = int64_t(1) << 30;
    if (bytes < kMiB) return FormatString(u"%lld bytes", (long long)bytes);
    // Thousandths without overflow for sizes up to the largest 64-bit value.
    const auto thousandths = [bytes](int64_t unit) {
        return bytes / unit * 1000 + bytes % unit * 1000 / unit;
    };
    if (bytes < kGiB) return GroupDigits(thousandths(kMiB)) + u" MB";
    return GroupDigits(thousandths(kGiB)) + u" GB";
}

std::u16string FormatFileTime(uint64_t fileTime) {
    if ((fileTime >> 32) == 0 && (fileTime & 0xFFFFFFFFu) != 0) return {};
    const FILETIME utc{uint32_t(fileTime & 0xFFFFFFFFu), uint32_t(fileTime >> 32)};
    const FILETIME local = Calendar::fileTimeToLocalFileTime(utc);
    return Calendar::getTimeString(Calendar::fileTimeToSystemTime(local));
}

std::tuple<std::u16string, std::u16string, std::u16string> SplitParenthesised(const std::u16string& text) {
    if (text.empty() || text[0] != u'(') throw std::out_of_range("text does not start with \"(\"");
    size_t depth = 0;
    size_t close = std::u16string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'(') {
            ++depth;
        } else if (text[i] == u')' && depth > 0 && --depth == 0) {
            close = i;
            break;
        }
    }
    if (close == std::u16string::npos) throw std::out_of_range("unbalanced parentheses");
    const size_t open = text.find(u'(', close + 1);
    if (open == std::u16string::npos) throw std::out_of_range("no second part in parentheses");
    const size_t last = text.rfind(u')');
    if (last == std::u16string::npos || last <= open) throw std::out_of_range("second part not closed");
    std::u16string inner = text.substr(open + 1, last - open - 1);
    // The last part loses its final character.
    if (!inner.empty()) inner.pop_back();
    return {text.substr(1, close - 1), text.substr(close + 1, open - close - 1), inner};
}

}  // namespace vuna
