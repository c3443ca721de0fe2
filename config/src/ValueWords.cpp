/*
 * Turns configuration values into text and back: enum values to words through fixed tables,
 * numbers and comma lists through small parsers. The integer readers share skipBlanks and digits,
 * where digits stops at the first character it can't use and holds the result at a limit instead
 * of wrapping. The parsers report no failure: text without a usable number reads as 0. The list
 * functions wrap the single-number parsers, and RealText checks its own output with ParseReal.
 */
#include "config/ValueWords.h"

#include <charconv>
#include <cstring>
#include <limits>

#include "orvik/Format.h"
#include "orvik/TextConvert.h"

namespace config {
namespace {

// Value, written word and an optional second word accepted on reading. The value stands beside its
// word, so gaps such as 1 and 3 in kPattern need no filler rows. Spelling and case differ between
// tables (Undef, undef, Undefined) and matter, because valueOf compares exactly.
constexpr EnumWord kArrange[] = {{0, "Grid", nullptr},          {1, "SingleTab", nullptr},
                                 {2, "VerticalTiles", nullptr}, {3, "HorizontalTiles", nullptr},
                                 {4, "LeftAndGrid", nullptr},   {5, "TopAndGrid", nullptr},
                                 {6, "LeftAndTabbed", nullptr}, {7, "TopAndTabbed", nullptr}};
constexpr EnumWord kFavorite[] = {{1, "DirectoryShortCut", nullptr}, {2, "FileCollection", nullptr}};
constexpr EnumWord kChart[] = {{0, "Undef", nullptr},
                               {1, "SimpleXY", nullptr},
                               {2, "BarChart", nullptr},
                               {3, "SubBarChart", nullptr},
                               {4, "MultiBarChart", nullptr}};
constexpr EnumWord kPopup[] = {{-1, "Off", nullptr},
                               {0, "WordWrap", nullptr},
                               {1, "JSon", nullptr},
                               {1000, "Formatter", nullptr},
                               {2000, "Extender", nullptr}};
constexpr EnumWord kProxy[] = {{0, "none", nullptr},
                               {1, "http", nullptr},
                               {2, "socks4", nullptr},
                               {3, "socks4a", nullptr},
                               {4, "socks5", nullptr}};
// Value 0 is written as the digit 0, while reading also takes File for it.
constexpr EnumWord kSource[] = {{0, "0", "File"},       {1, "Url", nullptr},      {2, "Socket", nullptr},
                                {3, "SysLog", nullptr}, {4, "Snippets", nullptr}, {5, "Other", nullptr},
                                {6, "Perflog", nullptr}};
constexpr EnumWord kPattern[] = {{0, "Undefined", nullptr}, {1, "Regex", nullptr}, {3, "Simple", nullptr}};
constexpr EnumWord kSplit[] = {{0, "undef", nullptr}, {1, "count", nullptr}, {2, "size", nullptr},
                               {3, "hours", nullptr}, {4, "days", nullptr},  {5, "weeks", nullptr}};
constexpr EnumWord kOffset[] = {
    {0, "none", nullptr}, {1, "custom", nullptr}, {2, "utc_to_local", nullptr}, {3, "local_to_utc", nullptr}};
constexpr EnumWord kUnit[] = {{0, "Undefined", nullptr},      {1, "Counter", nullptr},
                              {2, "Bytes", nullptr},          {3, "Percent", nullptr},
                              {4, "CountPerSecond", nullptr}, {5, "BytesPerSecond", nullptr}};
constexpr EnumWord kValue[] = {{0, "Undef", nullptr},
                               {1, "String", nullptr},
                               {2, "Float", nullptr},
                               {3, "Int", nullptr},
                               {4, "Hex", nullptr}};
constexpr EnumWord kVisibility[] = {
    {0, "minimized", nullptr}, {1, "maximized", nullptr}, {2, "normal", nullptr}, {3, "hidden", nullptr}};
constexpr EnumWord kAxis[] = {{0, "Undef", nullptr}, {1, "Times", nullptr}, {2, "Lines", nullptr}};

const char* skipBlanks(const char* p) {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
    return p;
}

// Digits in base 10 or 16 from p, saturating at limit. Returns the end.
const char* digits(const char* p, unsigned base, std::uint64_t limit, std::uint64_t& out) {
    std::uint64_t v = 0;
    bool saturated = false;
    for (;; ++p) {
        unsigned d;
        if (*p >= '0' && *p <= '9')
            d = static_cast<unsigned>(*p - '0');
        else if (base == 16 && *p >= 'a' && *p <= 'f')
            d = static_cast<unsigned>(*p - 'a' + 10);
        else if (base == 16 && *p >= 'A' && *p <= 'F')
            d = static_cast<unsigned>(*p - 'A' + 10);
        else
            break;
        if (!saturated) {
            // Tests before multiplying, so v can't wrap. With base 10 and limit 2147483647, v =
            // 214748364 takes a 7, but for an 8 the bound drops to 214748363 and the number
            // saturates. Later digits are still consumed, so the returned end lies behind the
            // whole number.
            if (v > (limit - d) / base)
                saturated = true;
            else
                v = v * base + d;
        }
    }
    out = saturated ? limit : v;
    return p;
}

std::int64_t parseSigned(const char* text, std::int64_t min, std::int64_t max) {
    if (!text) return 0;
    const char* p = skipBlanks(text);
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    std::uint64_t v = 0;
    // -min would overflow, so 1 is added before negating and again after the cast: for 32 bits the
    // limit is 2147483648.
    const std::uint64_t limit =
        negative ? static_cast<std::uint64_t>(-(min + 1)) + 1 : static_cast<std::uint64_t>(max);
    digits(p, 10, limit, v);
    // Negating v - 1 and then subtracting 1 reaches min without overflow; 0 is split off because v
    // - 1 would wrap.
    if (negative) return v == 0 ? 0 : -static_cast<std::int64_t>(v - 1) - 1;
    return static_cast<std::int64_t>(v);
}

std::uint64_t parseUnsigned(const char* text, std::uint64_t max, bool hexPrefix) {
    if (!text) return 0;
    std::uint64_t v = 0;
    // The prefix counts only at the very start and with a small x; otherwise the decimal path
    // reads the 0 and stops at the x. A minus sign is no digit, so -5 gives 0.
    if (hexPrefix && text[0] == '0' && text[1] == 'x') {
        digits(text + 2, 16, max, v);
        return v;
    }
    const char* p = skipBlanks(text);
    if (*p == '+') ++p;
    digits(p, 10, max, v);
    return v;
}

// Splits at commas and parses empty pieces between them too: with ParseInt, "1,,2" gives 1, 0, 2,
// while "1," gives one item. Null gives an empty list, but an empty text gives one item.
template <class T, class Parse>
std::vector<T> parseList(const char* text, Parse parse) {
    std::vector<T> out;
    if (!text) return out;
    std::string item;
    const char* p = text;
    for (;;) {
        const char* comma = std::strchr(p, ',');
        if (!comma) {
            // The rest after the last comma is an item unless empty; a text without a comma is one item.
            if (*p || p == text) out.push_back(parse(p));
            break;
        }
        item.assign(p, comma);
        out.push_back(parse(item.c_str()));
        p = comma + 1;
    }
    return out;
}

template <class T>
std::u16string joinList(const std::vector<T>& list) {
    std::u16string out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) out += u',';
        out += Orvik::format(u"%lld", static_cast<long long>(list[i]));
    }
    return out;
}

}  // namespace

const EnumWords kArrangeModeWords{kArrange};
const EnumWords kFavoriteKindWords{kFavorite};
const EnumWords kChartTypeWords{kChart};
const EnumWords kPopupTypeWords{kPopup};
const EnumWords kProxyKindWords{kProxy};
const EnumWords kSourceKindWords{kSource};
const EnumWords kPatternTypeWords{kPattern};
const EnumWords kSplitModeWords{kSplit};
const EnumWords kTimeOffsetTypeWords{kOffset};
const EnumWords kCounterUnitWords{kUnit};
const EnumWords kValueTypeWords{kValue};
const EnumWords kVisibilityWords{kVisibility};
const EnumWords kAxisKindWords{kAxis};

const char* wordOf(const EnumWords& words, std::int32_t value) {
    for (const EnumWord& w : words.words) {
        if (w.value == value) return w.word;
    }
    return "";
}

// 0 stands for null, empty and unknown text alike, even in a table without a 0 row such as
// kFavorite. Unless wordsOnly is set, the plain decimal form also matches, so 2000 reads as
// Extender; 02000 does not.
std::int32_t valueOf(const EnumWords& words, const char* text) {
    if (!text || !*text) return 0;
    for (const EnumWord& w : words.words) {
        if (std::strcmp(text, w.word) == 0 || (w.alsoRead && std::strcmp(text, w.alsoRead) == 0))
            return w.value;
        if (!words.wordsOnly && Orvik::format("%d", w.value) == text) return w.value;
    }
    return 0;
}

std::int32_t ParseInt(const char* text) {
    return static_cast<std::int32_t>(parseSigned(text, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}
std::uint32_t ParseUInt(const char* text) {
    return static_cast<std::uint32_t>(parseUnsigned(text, std::numeric_limits<std::uint32_t>::max(), true));
}
std::int64_t ParseInt64(const char* text) {
    return parseSigned(text, std::numeric_limits<std::int64_t>::min(),
                       std::numeric_limits<std::int64_t>::max());
}
std::uint64_t ParseUInt64(const char* text) {
    return parseUnsigned(text, std::numeric_limits<std::uint64_t>::max(), false);
}

double ParseReal(const char* text) {
    if (!text) return 0;
    const char* p = skipBlanks(text);
    // from_chars takes neither leading blanks nor a plus sign, and on failure it leaves v at 0.
    if (*p == '+') ++p;
    double v = 0;
    std::from_chars(p, p + std::strlen(p), v);
    return v;
}

std::u16string JoinIntList(const std::vector<int>& list) { return joinList(list); }
std::u16string JoinUIntList(const std::vector<unsigned int>& list) { return joinList(list); }
// ParseInt holds 4294967295 at 2147483647 and reads 0x10 as 0; ParseUIntList below keeps the first
// and reads the second as 16.
std::vector<int> ParseIntList(const char* text) { return parseList<int>(text, ParseInt); }
std::vector<unsigned int> ParseUIntList(const char* text) { return parseList<unsigned int>(text, ParseUInt); }

std::u16string RealText(double value) {
    std::u16string text = Orvik::format(u"%g", value);
    // Six significant digits are enough for 0.1, but 1234567 becomes 1.23457e+06, which reads back
    // as another number. Then the shortest exact form, 1234567, is used. NaN equals nothing, so it
    // takes that path as well.
    if (ParseReal(Orvik::toUtf8(text).c_str()) == value) return text;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return Orvik::fromUtf8(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

}  // namespace config
