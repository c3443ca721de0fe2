/*
 * Appends a duration to a text, from days down to microseconds, leaving out leading units that are
 * zero. The remainder passes from the largest unit to the smallest, and whether something has been
 * written decides on padding and separators.
 */
#include "engine/FormatDuration.h"

#include "orvik/Format.h"

namespace vuna {

namespace {

constexpr std::uint64_t kMillisecond = 1000;
constexpr std::uint64_t kSecond = 1000 * kMillisecond;
constexpr std::uint64_t kMinute = 60 * kSecond;
constexpr std::uint64_t kHour = 60 * kMinute;
constexpr std::uint64_t kDay = 24 * kHour;

}  // namespace

void FormatDuration(std::int64_t microseconds, bool showMilliseconds, bool showMicroseconds,
                    std::u16string& text, bool showSeconds, bool showMinutes, bool timeAfterDays) {
    const std::size_t start = text.size();
    // The magnitude in unsigned arithmetic, so that the most negative value has one as well.
    std::uint64_t rest = static_cast<std::uint64_t>(microseconds);
    if (microseconds < 0) {
        text += u'-';
        rest = 0 - rest;
    }
    const std::size_t first = text.size();
    const auto written = [&] { return text.size() > first; };
    // The first unit written is unpadded and later ones have two digits, even when zero: 3723
    // seconds give "1:02:03".
    const auto part = [&](std::uint64_t unit, const char16_t* afterOthers, const char16_t* alone) {
        if (written() || rest >= unit) {
            const auto count = static_cast<unsigned long long>(rest / unit);
            text += Orvik::format(written() ? afterOthers : alone, count);
            rest %= unit;
        }
    };

    if (rest >= kDay) {
        text += Orvik::format(u"%llud ", static_cast<unsigned long long>(rest / kDay));
        rest %= kDay;
        // Exactly two days end here as "2d ", with the trailing space kept.
        if (!timeAfterDays && rest == 0) return;
    }
    part(kHour, u"%02llu:", u"%llu:");
    if (showMinutes) part(kMinute, u"%02llu:", u"%llu:");
    if (showSeconds) part(kSecond, u"%02llu", u"%llu");
    if (showMilliseconds) {
        // The point needs something before it: 1250 ms give "1.250", but 250 ms alone give "250".
        if (written()) {
            text += Orvik::format(u".%03llu", static_cast<unsigned long long>(rest / kMillisecond));
        } else if (rest >= kMillisecond) {
            text += Orvik::format(u"%llu", static_cast<unsigned long long>(rest / kMillisecond));
        }
        rest %= kMillisecond;
    }
    if (showMicroseconds) {
        if (written())
            text += Orvik::format(u".%03llu", static_cast<unsigned long long>(rest));
        else
            text += Orvik::format(u"%llu", static_cast<unsigned long long>(rest));
    }
    if (!written()) {
        // Also removes the minus sign, so -400 microseconds give "0" when microseconds are not
        // shown.
        text.resize(start);
        text += u'0';
        return;
    }
    // Left over when seconds are not shown: "1:00:" becomes "1:00".
    if (text.back() == u':') text.pop_back();
}

}  // namespace vuna
