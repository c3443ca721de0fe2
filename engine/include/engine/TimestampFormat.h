#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vuna {

// Where the fields of a found time stamp lie: offsets from its first character and digit counts,
// in the order hour, minute, second, millisecond, microsecond, year, month, day and one spare.
// A pair of -1, -1 marks a field whose check failed. Callers set all pairs to -1 before a search.
struct TimestampFieldPositions {
    enum Field { kHour, kMinute, kSecond, kMilli, kMicro, kYear, kMonth, kDay, kSpare, kCount };
    struct Span {
        std::int32_t position = -1;
        std::int32_t width = -1;
    };
    std::array<Span, kCount> fields{};
};

// A compiled time-stamp pattern such as "YYYY-MM-DD hh:mm:ss,lll" (Y year, M month, D day,
// h hour, m minute, s second, l milliseconds, i microseconds, Z unchecked, ? any character, a
// leading * lets the stamp stand anywhere in a line). A value type: each thread searches with its
// own copy. One instance for 8-bit text, one for UTF-16 text; both behave alike.
//
// Time values are signed 64-bit microseconds: since 1601-01-01 00:00:00 as written in the log
// when the pattern has year, month and day, else from the clock fields alone; -1 is no time.
template <class CharT>
class TimestampFormat {
public:
    static constexpr std::size_t kMaxLiterals = 255;  // further literals are not checked

    // Compiles the NUL-terminated pattern, replacing all earlier content. Every text compiles;
    // an empty pattern gives length 0, which means "no time-stamp format".
    void Parse(const CharT* text);
    void Parse(const std::basic_string<CharT>& text) { Parse(text.c_str()); }

    // The value of the stamp that begins at stamp (already checked by the search); -1 for an
    // invalid calendar date.
    static std::int64_t ComputeValue(const TimestampFormat& format, const CharT* stamp);

    // Writes the digits of value into text at the pattern's field positions (a month name as its
    // name); never more characters than a field is wide.
    void Format(CharT* text, std::int64_t value) const;

    bool anywhere = false;
    bool monthByName = false;
    std::int32_t hourPos = -1;
    std::int32_t minutePos = -1;
    std::int32_t secondPos = -1;
    std::int32_t milliPos = -1;
    std::int32_t microPos = -1;
    std::int32_t yearPos = -1;
    std::int32_t yearDigits = 0;
    std::int32_t monthPos = -1;
    std::int32_t dayPos = -1;
    std::int32_t secondDigits = 0;
    std::int32_t milliDigits = 0;
    std::int32_t microDigits = 0;
    std::array<CharT, kMaxLiterals + 1> literals{};
    std::basic_string<CharT> pattern;
    std::array<std::int64_t, kMaxLiterals + 1> literalPos{};
    std::int64_t length = 0;
    // How far from a stamp's start its checks read: length, or more where a fixed-width field
    // begins near the pattern's end (such as the minute of "hh:m").
    std::int64_t reach = 0;
};

// The first time stamp of format in [text, end) (end null: up to the first NUL), or null. Unless
// the pattern begins with *, a stamp must begin text or follow a NUL, CR or LF. value (optional)
// receives the stamp's time; a stamp whose calendar date is invalid gives null and value -1.
// positions (optional) receives the field positions. Nothing is read at or past end.
const char* FindTimestampA(const TimestampFormat<char>& format, const char* text, const char* end,
                           std::int64_t* value, TimestampFieldPositions* positions);
const char16_t* FindTimestampW(const TimestampFormat<char16_t>& format, const char16_t* text,
                               const char16_t* end, std::int64_t* value, TimestampFieldPositions* positions);

// Either of the two by character type, for code written once for both widths.
inline const char* FindTimestamp(const TimestampFormat<char>& format, const char* text, const char* end,
                                 std::int64_t* value, TimestampFieldPositions* positions = nullptr) {
    return FindTimestampA(format, text, end, value, positions);
}
inline const char16_t* FindTimestamp(const TimestampFormat<char16_t>& format, const char16_t* text,
                                     const char16_t* end, std::int64_t* value,
                                     TimestampFieldPositions* positions = nullptr) {
    return FindTimestampW(format, text, end, value, positions);
}

// The decimal value of a field of count characters; leading blanks and tabs are skipped, each
// shortening the field.
template <class CharT>
std::int64_t ParseDecimalField(const CharT* text, std::int32_t count);

extern template class TimestampFormat<char>;
extern template class TimestampFormat<char16_t>;

}  // namespace vuna

namespace vuna {

// As FindTimestamp with a value, but a stamp with an invalid calendar date is passed over
// instead of ending the search, so one bad line does not hide the stamps after it.
template <class CharT>
const CharT* FindNextTimestamp(const TimestampFormat<CharT>& format, const CharT* text, const CharT* end,
                               std::int64_t& value) {
    while (text != nullptr && text < end) {
        std::int64_t t = -2;
        if (const CharT* at = FindTimestamp(format, text, end, &t)) {
            value = t;
            return at;
        }
        if (t != -1) return nullptr;
        const CharT* bad = FindTimestamp(format, text, end, nullptr);
        if (bad == nullptr) return nullptr;
        text = bad + format.length;
    }
    return nullptr;
}

// The first valid time stamp in a block's text from offset (bytes) on, or -1: UTF-16 text with
// wide, else 8-bit. Reads only its arguments, so the line-position workers can call it.
std::int64_t FirstTimestampIn(const std::uint8_t* data, std::int64_t length, std::int64_t offset, bool wide,
                              const TimestampFormat<char>& format8,
                              const TimestampFormat<char16_t>& format16);

}  // namespace vuna
