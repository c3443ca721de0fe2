#include "toolkit/FileSizeText.h"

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

}  // namespace vuna
