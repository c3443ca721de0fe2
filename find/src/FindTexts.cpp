/*
 * Converts time differences in microseconds to text and back, and writes a multi-find as one line
 * for display. Formatting works from days down to microseconds through Writer, which keeps the
 * caller's buffer terminated. Parsing goes the other way: ParseTimeDifference takes off a day
 * part, ParseClockText splits the rest at colons, and ParseSecondsText reads the last piece with
 * its fraction. Large values saturate, and -1 reports text of an unusable form.
 */
#include "find/FindTexts.h"

#include <climits>
#include <limits>
#include <vector>

#include "config/ConfigWrappers.h"

namespace vuna {
namespace {

// Sums of hours and minutes can pass the 64-bit range before they saturate.
__extension__ typedef __int128 Wide;

constexpr uint64_t kSecond = 1'000'000;
constexpr uint64_t kMinute = 60 * kSecond;
constexpr uint64_t kHour = 60 * kMinute;
constexpr uint64_t kDay = 24 * kHour;

// Appends decimal digits, at least minDigits of them, within the buffer's room.
class Writer {
public:
    // The buffer belongs to the caller and must hold kTimeDifferenceBufferSize characters, the
    // limit that Put checks.
    explicit Writer(char16_t* buffer) : m_buffer(buffer) { m_buffer[0] = 0; }

    void Put(char16_t c) {
        // One place stays free for the terminator; characters beyond the room are dropped.
        if (m_length + 1 < kTimeDifferenceBufferSize) {
            m_buffer[m_length++] = c;
            m_buffer[m_length] = 0;
        }
    }
    void Number(uint64_t n, int minDigits) {
        // The digits come out lowest first and are written backwards. A 64-bit number has at most
        // 20 of them, and the do loop gives 0 its one digit. Number(7, 3) writes "007".
        char16_t digits[24];
        int count = 0;
        do {
            digits[count++] = char16_t(u'0' + n % 10);
            n /= 10;
        } while (n > 0);
        for (int i = count; i < minDigits; ++i) Put(u'0');
        while (count > 0) Put(digits[--count]);
    }
    size_t Length() const { return m_length; }
    char16_t Last() const { return m_length ? m_buffer[m_length - 1] : 0; }
    // Shortens only: the length must not be above the current one.
    void Truncate(size_t length) {
        m_length = length;
        m_buffer[m_length] = 0;
    }

private:
    char16_t* m_buffer;
    size_t m_length = 0;
};

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

// The C library's reading of a decimal integer: blanks, a sign, digits up to the first other
// character; no digits give 0; out-of-range values saturate at the type's limits.
template <class Int>
Int ReadInteger(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // The magnitude in unsigned arithmetic, stopped at the limit so that nothing overflows.
    const uint64_t limit =
        negative ? uint64_t(std::numeric_limits<Int>::max()) + 1 : uint64_t(std::numeric_limits<Int>::max());
    uint64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const uint64_t digit = uint64_t(text[i] - u'0');
        // The test comes before the multiplication. For int32_t, "2147483648" reaches 214748364
        // before the 8, which is above (2147483647 - 8) / 10 = 214748363, so the limit is taken,
        // and further digits leave it there.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    // The lowest value is returned directly, because its magnitude has no positive counterpart in
    // Int that could be negated.
    if (negative) return value == limit ? std::numeric_limits<Int>::min() : Int(-int64_t(value));
    return Int(value);
}

// Gives at least one part and keeps empty ones: "1::2" becomes "1", "" and "2". The parts point
// into the text, which must outlive them.
std::vector<std::u16string_view> Split(std::u16string_view text, char16_t separator) {
    std::vector<std::u16string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::u16string_view::npos ? std::u16string_view::npos : at - start));
        if (at == std::u16string_view::npos) return parts;
        start = at + 1;
    }
}

// Sums without overflow: values past the 64-bit range saturate.
int64_t Saturated(Wide value) {
    if (value > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
    if (value < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
    return int64_t(value);
}

// Accepts seconds, minutes:seconds or hours:minutes:seconds, and returns -1 for more parts. No
// field is held below 60: "90:00" is an hour and a half.
int64_t ParseClockText(std::u16string_view text) {
    const std::vector<std::u16string_view> parts = Split(text, u':');
    Wide value = 0;
    switch (parts.size()) {
        case 1:
            return ParseSecondsText(parts[0]);
        case 2:
            value = Wide(ReadInteger<int64_t>(parts[0])) * Wide(kMinute) + ParseSecondsText(parts[1]);
            break;
        case 3:
            value =
                (Wide(ReadInteger<int64_t>(parts[0])) * 60 + ReadInteger<int64_t>(parts[1])) * Wide(kMinute) +
                ParseSecondsText(parts[2]);
            break;
        default:
            return -1;
    }
    return Saturated(value);
}

}  // namespace

// Writes the value without leading units that are zero. With both flags, 93784005006 becomes "+1
// 02:03:04.005006". The microseconds flag has an effect only together with the milliseconds flag.
char16_t* FormatTimeDifference(int64_t value, bool withMilliseconds, bool withMicroseconds,
                               char16_t* buffer) {
    Writer out(buffer);
    // The magnitude as unsigned: the most negative value has no signed absolute value.
    uint64_t rest = uint64_t(value);
    if (value < 0) {
        out.Put(u'-');
        rest = 0 - rest;
    }
    if (rest == 0) {
        out.Truncate(0);
        out.Put(u'0');
        return buffer;
    }
    bool started = false;
    if (rest >= kDay) {
        out.Put(u'+');
        out.Number(rest / kDay, 1);
        out.Put(u' ');
        rest %= kDay;
        started = true;
    }
    // Once a unit is written, every smaller one follows with two digits.
    const uint64_t units[] = {kHour, kMinute};
    for (const uint64_t unit : units) {
        if (started || rest >= unit) {
            // The first unit written has no leading zero: 65 seconds skip the hours and give
            // "1:05".
            out.Number(rest / unit, started ? 2 : 1);
            out.Put(u':');
            rest %= unit;
            started = true;
        }
    }
    if (started || rest >= kSecond) {
        out.Number(rest / kSecond, started ? 2 : 1);
        rest %= kSecond;
        started = true;
    }
    bool trim = false;
    if (withMilliseconds) {
        // Below a millisecond the fraction is written when a larger unit stands before it or
        // microseconds are wanted.
        if (started || rest >= 1000 || withMicroseconds) {
            if (!started) out.Put(u'0');
            out.Put(u'.');
            out.Number(rest / 1000, 3);
            rest %= 1000;
            trim = true;
            if (withMicroseconds) out.Number(rest, 3);
        }
    }
    // Nothing but perhaps a sign was written, as for -500 with milliseconds only, so the result is
    // "0" and not "-".
    if (out.Length() == 0 || (out.Length() == 1 && value < 0)) {
        out.Truncate(0);
        out.Put(u'0');
        return buffer;
    }
    if (trim) {
        // The loop stops at the point at the latest, so zeros of the whole part survive:
        // "1:00.000" loses its zeros, then the point, and ends as "1:00".
        size_t length = out.Length();
        while (length > 0 && buffer[length - 1] == u'0') --length;
        if (length > 0 && buffer[length - 1] == u'.') --length;
        out.Truncate(length);
    }
    return buffer;
}

std::u16string FormatTimeDifference(int64_t value, bool withMilliseconds, bool withMicroseconds) {
    char16_t buffer[kTimeDifferenceBufferSize];
    // The returned pointer is copied into the string, so the local buffer doesn't escape.
    return FormatTimeDifference(value, withMilliseconds, withMicroseconds, buffer);
}

// Reads a day count when the text starts with "+", digits and a blank; other text is left whole to
// ParseClockText. "+1 02:03:04" is 86400 + 7384 seconds, or 93784000000.
int64_t ParseTimeDifference(std::u16string_view text) {
    if (text.empty()) return -1;
    // The day part "[-]+d " that FormatTimeDifference writes for a day or more.
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    const bool negative = i < text.size() && text[i] == u'-' && i + 1 < text.size() && text[i + 1] == u'+';
    const size_t plus = negative ? i + 1 : i;
    if (plus < text.size() && text[plus] == u'+') {
        const size_t blank = text.find(u' ', plus);
        if (blank != std::u16string_view::npos && blank > plus + 1) {
            const std::u16string_view days = text.substr(plus + 1, blank - plus - 1);
            bool digits = true;
            for (const char16_t c : days) digits = digits && c >= u'0' && c <= u'9';
            if (digits) {
                const int64_t clock = ParseClockText(text.substr(blank + 1));
                // A negative clock part, which includes the -1 for too many colons, rejects the
                // whole text.
                if (clock < 0) return -1;
                const Wide total = Wide(ReadInteger<int64_t>(days)) * Wide(kDay) + clock;
                // The sign before the plus covers the days and the clock part together.
                return Saturated(negative ? -total : total);
            }
        }
    }
    return ParseClockText(text);
}

int64_t ParseSecondsText(std::u16string_view text) {
    const size_t point = text.find(u'.');
    // Reading the seconds as 32 bits keeps the product with a million inside 64 bits.
    int64_t value = int64_t(ReadInteger<int32_t>(text.substr(0, point))) * int64_t(kSecond);
    if (point != std::u16string_view::npos) {
        // The first decimal is worth 100000 microseconds, so "1.5" gives 1500000. After six digits
        // the weight is 0 and the rest add nothing; characters that aren't digits are passed over.
        int64_t weight = 100'000;
        for (const char16_t c : text.substr(point + 1)) {
            if (c >= u'0' && c <= u'9') {
                value += int64_t(c - u'0') * weight;
                weight /= 10;
            }
        }
    }
    return value;
}

// One expression is shown bare; several are quoted and joined, as in: Multi expression find: "a" |
// "b". No expressions give an empty text.
std::u16string DescribeMultiFind(const CIMultiFindSetting& setting) {
    if (!setting.get()) return {};
    const uint64_t count = setting.getFindSettingCount();
    if (count == 0) return {};
    if (count == 1) {
        const CIFindSetting only = setting.getFindSettingAt(0);
        return only.get() ? std::u16string(only.getExpression()) : std::u16string();
    }
    std::u16string text = u"Multi expression find: ";
    const char16_t* joiner = setting.getMatchAll() ? u" & " : u" | ";
    for (uint64_t i = 0; i < count; ++i) {
        if (i > 0) text += joiner;
        const CIFindSetting entry = setting.getFindSettingAt(i);
        text += u'"';
        if (entry.get()) text += entry.getExpression();
        text += u'"';
    }
    return text;
}

}  // namespace vuna
