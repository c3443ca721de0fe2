#include "engine/TimestampFormat.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "orvik/Calendar.h"
#include "orvik/Format.h"

namespace vuna {
namespace {

constexpr std::uint64_t kMicrosPerSecond = 1000000;

template <class CharT>
bool isDigit(CharT c) {
    return c >= CharT('0') && c <= CharT('9');
}

template <class CharT>
CharT lower(CharT c) {
    return c >= CharT('A') && c <= CharT('Z') ? static_cast<CharT>(c - CharT('A') + CharT('a')) : c;
}

template <class CharT>
const CharT* findChar(const CharT* from, const CharT* end, CharT c) {
    if (from >= end) return nullptr;
    if constexpr (sizeof(CharT) == 1) {
        return static_cast<const CharT*>(
            std::memchr(from, static_cast<unsigned char>(c), static_cast<std::size_t>(end - from)));
    } else {
        const CharT* hit = std::find(from, end, c);
        return hit == end ? nullptr : hit;
    }
}

template <class CharT>
bool allDigits(const CharT* p, std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i)
        if (!isDigit(p[i])) return false;
    return true;
}

// A field whose leading spaces may stand for zeros; one character always remains.
template <class CharT>
bool digitsAfterBlanks(const CharT* p, std::int32_t n) {
    while (n > 1 && *p == CharT(' ')) {
        ++p;
        --n;
    }
    return allDigits(p, n);
}

// 1 to 12 for a three-letter English month name in any case, else 0.
template <class CharT>
int monthNumber(const CharT* p) {
    for (unsigned m = 0; m < 12; ++m) {
        const char16_t* name = Calendar::getShortMonthString(m);
        bool same = true;
        for (int k = 0; k < 3 && same; ++k) same = static_cast<char16_t>(lower(p[k])) == lower(name[k]);
        if (same) return static_cast<int>(m) + 1;
    }
    return 0;
}

bool leapYear(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

std::int64_t monthLength(std::int64_t y, std::int64_t m) {
    static constexpr std::int64_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leapYear(y) ? 29 : kDays[m - 1];
}

template <class CharT>
bool checkFields(const TimestampFormat<CharT>& f, const CharT* s, TimestampFieldPositions* positions) {
    using P = TimestampFieldPositions;
    auto check = [&](P::Field field, std::int32_t pos, std::int32_t width, bool ok) {
        if (positions != nullptr) positions->fields[field] = ok ? P::Span{pos, width} : P::Span{};
        return ok;
    };
    if (f.hourPos >= 0 && !check(P::kHour, f.hourPos, 2, allDigits(s + f.hourPos, 2))) return false;
    if (f.yearPos >= 0 && !check(P::kYear, f.yearPos, f.yearDigits, allDigits(s + f.yearPos, f.yearDigits)))
        return false;
    if (f.monthPos >= 0) {
        if (f.monthByName) {
            if (monthNumber(s + f.monthPos) == 0) return false;
        } else if (!check(P::kMonth, f.monthPos, 2, allDigits(s + f.monthPos, 2))) {
            return false;
        }
    }
    if (f.dayPos >= 0 && !check(P::kDay, f.dayPos, 2, allDigits(s + f.dayPos, 2))) return false;
    if (f.minutePos >= 0 && !check(P::kMinute, f.minutePos, 2, allDigits(s + f.minutePos, 2))) return false;
    if (f.secondPos >= 0) {
        const bool ok = f.secondDigits > 2 ? digitsAfterBlanks(s + f.secondPos, f.secondDigits)
                                           : allDigits(s + f.secondPos, f.secondDigits);
        if (!check(P::kSecond, f.secondPos, f.secondDigits, ok)) return false;
    }
    if (f.milliPos >= 0) {
        const bool ok = f.secondPos < 0 ? digitsAfterBlanks(s + f.milliPos, f.milliDigits)
                                        : allDigits(s + f.milliPos, f.milliDigits);
        if (!check(P::kMilli, f.milliPos, f.milliDigits, ok)) return false;
    }
    if (f.microPos >= 0) {
        const bool ok = f.secondPos < 0 && f.milliPos < 0 ? digitsAfterBlanks(s + f.microPos, f.microDigits)
                                                          : allDigits(s + f.microPos, f.microDigits);
        if (!check(P::kMicro, f.microPos, f.microDigits, ok)) return false;
    }
    return true;
}

template <class CharT>
const CharT* findTimestamp(const TimestampFormat<CharT>& f, const CharT* text, const CharT* end,
                           std::int64_t* value, TimestampFieldPositions* positions) {
    if (text == end || text == nullptr || f.length <= 0) return nullptr;
    if (end == nullptr) end = text + std::char_traits<CharT>::length(text);
    const CharT first = f.literals[0];
    if (first == CharT(0)) return nullptr;  // no literal: nothing to anchor on
    const std::int64_t p0 = f.literalPos[0];
    const bool wildcard = first == CharT('?');
    auto anchorFrom = [&](const CharT* point) -> const CharT* {
        if (wildcard) return point < end ? point : nullptr;
        return findChar(point, end, first);
    };
    if (p0 >= end - text) return nullptr;
    const CharT* anchor = anchorFrom(text + p0);
    while (anchor != nullptr) {
        const CharT* start = anchor - p0;
        if (f.reach > end - start) return nullptr;
        if (!f.anywhere && start != text) {
            const CharT before = start[-1];
            if (before != CharT(0) && before != CharT('\n') && before != CharT('\r')) {
                const CharT* lf = findChar(anchor + 1, end, CharT('\n'));
                if (lf == nullptr) return nullptr;
                anchor = anchorFrom(lf + 1);
                continue;
            }
        }
        bool ok = true;
        for (std::size_t k = 1; ok && f.literals[k] != CharT(0); ++k)
            ok = f.literals[k] == CharT('?') || start[f.literalPos[k]] == f.literals[k];
        if (ok && checkFields(f, start, positions)) {
            if (value != nullptr) {
                *value = TimestampFormat<CharT>::ComputeValue(f, start);
                if (*value == -1) return nullptr;
            }
            return start;
        }
        anchor = anchorFrom(anchor + 1);
    }
    return nullptr;
}

template <class CharT>
std::uint64_t fieldOrZero(const CharT* stamp, std::int32_t pos, std::int32_t count) {
    return pos >= 0 ? static_cast<std::uint64_t>(ParseDecimalField(stamp + pos, count)) : 0;
}

}  // namespace

template <class CharT>
std::int64_t ParseDecimalField(const CharT* text, std::int32_t count) {
    while (count > 0 && (*text == CharT(' ') || *text == CharT('\t'))) {
        ++text;
        --count;
    }
    // Unsigned: a field of more digits than 64 bits hold wraps instead of overflowing.
    std::uint64_t v = 0;
    for (std::int32_t i = 0; i < count; ++i) v = v * 10 + static_cast<std::uint64_t>(text[i] - CharT('0'));
    return static_cast<std::int64_t>(v);
}

template <class CharT>
void TimestampFormat<CharT>::Parse(const CharT* text) {
    *this = TimestampFormat();
    if (text == nullptr) return;
    pattern = text;
    const CharT* p = text;
    if (*p == CharT('*')) {
        anywhere = true;
        ++p;
    }
    const std::basic_string<CharT> body(p);
    std::size_t count = 0;
    for (std::size_t n = 0; n < body.size(); ++n) {
        const CharT c = body[n];
        if (c == CharT('i'))
            ++microDigits;
        else if (c == CharT('l'))
            ++milliDigits;
        else if (c == CharT('s'))
            ++secondDigits;
        else if (c == CharT('D') || c == CharT('M') || c == CharT('Y') || c == CharT('Z') ||
                 c == CharT('h') || c == CharT('m'))
            continue;
        else if (count < kMaxLiterals) {
            literals[count] = c;
            literalPos[count] = static_cast<std::int64_t>(n);
            ++count;
            literals[count] = CharT(0);
            literalPos[count] = 0;
        }
    }
    length = static_cast<std::int64_t>(body.size());
    auto firstOf = [&](CharT c) {
        const std::size_t at = body.find(c);
        return at == std::basic_string<CharT>::npos ? -1 : static_cast<std::int32_t>(at);
    };
    yearPos = firstOf(CharT('Y'));
    if (yearPos >= 0) {
        const CharT four[] = {CharT('Y'), CharT('Y'), CharT('Y'), CharT('Y'), CharT(0)};
        yearDigits = body.find(four) != std::basic_string<CharT>::npos ? 4 : 2;
    }
    monthPos = firstOf(CharT('M'));
    monthByName = monthPos >= 0 && static_cast<std::size_t>(monthPos) + 2 < body.size() &&
                  lower(body[static_cast<std::size_t>(monthPos) + 1]) == CharT('m') &&
                  lower(body[static_cast<std::size_t>(monthPos) + 2]) == CharT('m');
    dayPos = firstOf(CharT('D'));
    hourPos = firstOf(CharT('h'));
    minutePos = firstOf(CharT('m'));
    secondPos = firstOf(CharT('s'));
    milliPos = firstOf(CharT('l'));
    microPos = firstOf(CharT('i'));
    reach = length;
    const std::pair<std::int32_t, std::int32_t> fields[] = {{hourPos, 2},
                                                            {minutePos, 2},
                                                            {dayPos, 2},
                                                            {monthPos, monthByName ? 3 : 2},
                                                            {yearPos, yearDigits},
                                                            {secondPos, secondDigits},
                                                            {milliPos, milliDigits},
                                                            {microPos, microDigits}};
    for (const auto& [pos, width] : fields)
        if (pos >= 0) reach = std::max<std::int64_t>(reach, pos + width);
}

template <class CharT>
std::int64_t TimestampFormat<CharT>::ComputeValue(const TimestampFormat& f, const CharT* stamp) {
    // Unsigned sums: absurdly long fields wrap instead of overflowing.
    std::uint64_t value = 0;
    if (f.yearPos >= 0 && f.monthPos >= 0 && f.dayPos >= 0) {
        std::int64_t year = ParseDecimalField(stamp + f.yearPos, f.yearDigits);
        if (f.yearDigits == 2 && year < 60) year += 2000;
        const std::int64_t month =
            f.monthByName ? monthNumber(stamp + f.monthPos) : ParseDecimalField(stamp + f.monthPos, 2);
        const std::int64_t day = ParseDecimalField(stamp + f.dayPos, 2);
        const std::uint64_t hour = fieldOrZero(stamp, f.hourPos, 2);
        const std::uint64_t minute = fieldOrZero(stamp, f.minutePos, 2);
        const std::uint64_t second = fieldOrZero(stamp, f.secondPos, f.secondDigits);
        std::int64_t milli = 0;
        if (f.milliPos >= 0 && f.milliDigits >= 1 && f.milliDigits <= 3) {
            static constexpr std::int64_t kScale[] = {0, 100, 10, 1};
            milli = ParseDecimalField(stamp + f.milliPos, f.milliDigits) * kScale[f.milliDigits];
        }
        if (year < 1601 || year > 30827 || month < 1 || month > 12 || day < 1 ||
            day > monthLength(year, month) || hour > 23 || minute > 59 || second > 59)
            return -1;
        // Stamps in a row mostly share their day: its start is converted once per thread and day.
        thread_local std::int64_t cachedDay = -1;
        thread_local std::uint64_t cachedStart = 0;
        const std::int64_t dayKey = (year * 16 + month) * 32 + day;
        if (dayKey != cachedDay) {
            SYSTEMTIME st{};
            st.wYear = static_cast<std::uint16_t>(year);
            st.wMonth = static_cast<std::uint16_t>(month);
            st.wDay = static_cast<std::uint16_t>(day);
            cachedStart = Calendar::systemTimeToFileTime64(st) / 10;
            cachedDay = dayKey;
        }
        value = cachedStart +
                ((hour * 3600 + minute * 60 + second) * 1000 + static_cast<std::uint64_t>(milli)) * 1000;
    } else {
        value = fieldOrZero(stamp, f.hourPos, 2) * 3600 * kMicrosPerSecond +
                fieldOrZero(stamp, f.minutePos, 2) * 60 * kMicrosPerSecond +
                fieldOrZero(stamp, f.secondPos, f.secondDigits) * kMicrosPerSecond;
        if (f.milliPos >= 0) {
            static constexpr std::uint64_t kScale[] = {0, 100000, 10000, 1000};
            value += fieldOrZero(stamp, f.milliPos, f.milliDigits) * kScale[std::min(f.milliDigits, 3)];
        }
    }
    if (f.microPos >= 0) {
        static constexpr std::uint64_t kScale[] = {0, 100, 10, 1};
        value += fieldOrZero(stamp, f.microPos, f.microDigits) * kScale[std::min(f.microDigits, 3)];
    }
    return static_cast<std::int64_t>(value);
}

template <class CharT>
void TimestampFormat<CharT>::Format(CharT* text, std::int64_t value) const {
    const std::uint64_t ticks = static_cast<std::uint64_t>(value) * 10;
    FILETIME ft{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32)};
    const SYSTEMTIME st = Calendar::fileTimeToSystemTime(ft);
    const std::string digits =
        Orvik::format("%04d%02d%02d%02d%02d%02d%03d%03d", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute,
                      st.wSecond, st.wMilliseconds, static_cast<int>(value % 1000));
    // A field narrower than its printed digits takes the leading ones (the fractions' most
    // significant), so nothing behind the field is overwritten.
    auto put = [&](std::int32_t pos, std::size_t from, std::int32_t printed, std::int32_t width) {
        if (pos < 0) return;
        const std::int32_t n = std::min(printed, width);
        for (std::int32_t k = 0; k < n; ++k)
            text[pos + k] = static_cast<CharT>(digits[from + static_cast<std::size_t>(k)]);
    };
    if (yearDigits == 4)
        put(yearPos, 0, 4, 4);
    else
        put(yearPos, 2, 2, 2);
    if (monthByName && monthPos >= 0 && st.wMonth >= 1 && st.wMonth <= 12) {
        const char16_t* name = Calendar::getShortMonthString(st.wMonth - 1u);
        for (std::int32_t k = 0; k < 3; ++k) {
            // Keep the case the log writes its names in.
            CharT& c = text[monthPos + k];
            const bool upper = c >= CharT('A') && c <= CharT('Z');
            const CharT n = static_cast<CharT>(lower(name[k]));
            c = upper ? static_cast<CharT>(n - CharT('a') + CharT('A')) : n;
        }
    } else if (!monthByName) {
        put(monthPos, 4, 2, 2);
    }
    put(dayPos, 6, 2, 2);
    put(hourPos, 8, 2, 2);
    put(minutePos, 10, 2, 2);
    put(secondPos, 12, 2, secondDigits);
    put(milliPos, 14, 3, milliDigits);
    put(microPos, 17, 3, microDigits);
}

const char* FindTimestampA(const TimestampFormat<char>& format, const char* text, const char* end,
                           std::int64_t* value, TimestampFieldPositions* positions) {
    return findTimestamp(format, text, end, value, positions);
}

const char16_t* FindTimestampW(const TimestampFormat<char16_t>& format, const char16_t* text,
                               const char16_t* end, std::int64_t* value, TimestampFieldPositions* positions) {
    return findTimestamp(format, text, end, value, positions);
}

template std::int64_t ParseDecimalField<char>(const char*, std::int32_t);
template std::int64_t ParseDecimalField<char16_t>(const char16_t*, std::int32_t);
template class TimestampFormat<char>;
template class TimestampFormat<char16_t>;

std::int64_t FirstTimestampIn(const std::uint8_t* data, std::int64_t length, std::int64_t offset, bool wide,
                              const TimestampFormat<char>& format8,
                              const TimestampFormat<char16_t>& format16) {
    if (offset < 0 || offset >= length) return -1;
    std::int64_t value = -1;
    if (wide) {
        if (format16.length <= 0) return -1;
        const auto* text = reinterpret_cast<const char16_t*>(data + offset);
        return FindNextTimestamp(format16, text, text + (length - offset) / 2, value) != nullptr ? value : -1;
    }
    if (format8.length <= 0) return -1;
    const auto* text = reinterpret_cast<const char*>(data + offset);
    return FindNextTimestamp(format8, text, text + (length - offset), value) != nullptr ? value : -1;
}

}  // namespace vuna
