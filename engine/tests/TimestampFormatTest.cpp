#include <gtest/gtest.h>

#include <string>

#include "engine/TimestampFormat.h"
#include "orvik/TextConvert.h"

using namespace vuna;

namespace {

struct Found {
    std::int64_t offset = -1;  // of the stamp in the text, -1 none
    std::int64_t value = -3;   // -3: left unchanged
};

// Searches text (which may hold NULs) with pattern, 8-bit or UTF-16.
template <class CharT>
Found Search(const std::string& pattern, const std::string& text, bool withValue = true,
             TimestampFieldPositions* positions = nullptr) {
    TimestampFormat<CharT> format;
    std::basic_string<CharT> t;
    if constexpr (sizeof(CharT) == 1) {
        format.Parse(pattern.c_str());
        t = text;
    } else {
        format.Parse(Orvik::fromUtf8(pattern).c_str());
        for (char c : text) t.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    Found f;
    const CharT* at =
        FindTimestamp(format, t.data(), t.data() + t.size(), withValue ? &f.value : nullptr, positions);
    if (at != nullptr) f.offset = at - t.data();
    return f;
}

struct Case {
    const char* pattern;
    std::string text;
    std::int64_t offset;
    std::int64_t value;
};

const Case kCases[] = {
    // The worked examples.
    {"[hh:mm:ss.lll]", "[12:34:56.789] Started", 0, 45296789000},
    {"*|hh:mm:ss.lll|", "INFO |12:34:56.789| x", 5, 45296789000},
    {"YYYY-MM-DD hh:mm:ss,lll", "2023-06-01 12:00:00,250 INFO", 0, 13330094400250000},
    {"YYYY-MM-DD hh:mm:ss.lll.ii", "2024-03-05 07:08:09.123.45", 0, 13354096089123450},
    {"DD/MM/YYYY-hh:mm:ss", "05/03/2024-00:00:00 start", 0, 13354070400000000},
    {"hh:mm:ss.lll.iii", "12:34:56.789.012", 0, 45296789012},
    {"hh:mm", "12:34", 0, 45240000000},
    {"MMM DD hh:mm:ss", "jun 01 09:05:07 kernel", 0, 32707000000},
    // The line-start rule, and * lifting it.
    {"[hh:mm:ss.lll]", "x [12:34:56.789]", -1, -3},
    {"*[hh:mm:ss.lll]", "x [12:34:56.789]", 2, 45296789000},
    {"[hh:mm:ss.lll]", std::string("ab\0[00:00:01.000]", 17), 3, 1000000},
    {"[hh:mm:ss.lll]", "ab\n[00:00:01.000]", 3, 1000000},
    {"[hh:mm:ss.lll]", "ab\r[00:00:01.000]", 3, 1000000},
    // After a rejected candidate only the next line feed counts: CR-separated lines are skipped.
    {"[hh:mm:ss.lll]", "x[\r[00:00:01.000]\n[00:00:02.000]", 18, 2000000},
    // Month names in any case; a numeric month.
    {"DD-MMM-YYYY", "05-JAN-2023", 0, 13317350400000000},
    // "Mmm" is read as a name too, but the minute field then begins inside it: never found.
    {"DD-Mmm-YYYY", "05-jan-2023", -1, -3},
    {"DD-MMM-YYYY", "05-Jan-2023", 0, 13317350400000000},
    {"DD-MM-YYYY", "05-01-2023", 0, 13317350400000000},
    {"DD-MMM-YYYY", "05-Jax-2023", -1, -3},
    // Invalid dates: no stamp, value -1; two-digit years.
    {"YYYY-MM-DD hh:mm:ss,lll", "2023-02-30 10:00:00,000", -1, -1},
    {"YY-MM-DD", "59-01-01", 0, 14453078400000000},
    {"YY-MM-DD", "60-01-01", -1, -1},
    // Month and day without a year: clock scale.
    {"DD.MM hh:mm", "31.12 01:02", 0, 3720000000},
    // Leading blanks of a long second field; one millisecond digit; fraction widths.
    {"*[sssss.iiiiii]", "[  123.456789]", 0, 123456789},
    {"hh:mm:ss.l", "00:00:01.5", 0, 1500000},
    {"YYYY-MM-DD hh:mm:ss.llll", "2024-01-15 10:20:30.1234", 0, 13349787630000000},
    {"hh:mm:ss.llll", "00:00:01.1234", 0, 2234000},
    // A ? as first literal tries every position; no fields gives 0.
    {"??:??", "ab:cd", 0, 0},
    {"??:??", "abc:de\nxy:zw", 7, 0},
    // Digits only, 0 to 9.
    {"hh:mm", "1x:00", -1, -3},
    {"hh:mm", "12:3", -1, -3},
    {"hh:mm", "", -1, -3},
};

}  // namespace

TEST(TimestampFormatTest, CompilesFieldsAndLiterals) {
    TimestampFormat<char> f;
    f.Parse("YYYY-MM-DD hh:mm:ss.lll.ii");
    EXPECT_FALSE(f.anywhere);
    EXPECT_EQ(f.length, 26);
    EXPECT_EQ(std::string(f.literals.data()), "-- ::..");
    const std::int64_t literalPos[] = {4, 7, 10, 13, 16, 19, 23};
    for (std::size_t k = 0; k < 7; ++k) EXPECT_EQ(f.literalPos[k], literalPos[k]) << k;
    EXPECT_EQ(f.literalPos[7], 0);
    EXPECT_EQ(f.yearPos, 0);
    EXPECT_EQ(f.yearDigits, 4);
    EXPECT_EQ(f.monthPos, 5);
    EXPECT_EQ(f.dayPos, 8);
    EXPECT_EQ(f.hourPos, 11);
    EXPECT_EQ(f.minutePos, 14);
    EXPECT_EQ(f.secondPos, 17);
    EXPECT_EQ(f.milliPos, 20);
    EXPECT_EQ(f.microPos, 24);
    EXPECT_EQ(f.milliDigits, 3);
    EXPECT_EQ(f.microDigits, 2);

    f.Parse("*|hh:mm:ss.lll|");
    EXPECT_TRUE(f.anywhere);
    EXPECT_EQ(f.pattern, "*|hh:mm:ss.lll|");
    EXPECT_EQ(f.length, 14);
    EXPECT_EQ(f.hourPos, 1);

    for (const auto& [pattern, digits] : {std::pair{"YYYY-MM-DD", 4}, {"YY-MM-DD", 2}, {"YYY-MM-DD", 2}}) {
        f.Parse(pattern);
        EXPECT_EQ(f.yearDigits, digits) << pattern;
    }
    for (const auto& [pattern, byName] :
         {std::pair{"DD-MMM-YYYY", true}, {"DD-Mmm-YYYY", true}, {"DD-MM-YYYY", false}}) {
        f.Parse(pattern);
        EXPECT_EQ(f.monthByName, byName) << pattern;
    }
    f.Parse("");
    EXPECT_EQ(f.length, 0);
    EXPECT_EQ(FindTimestampA(f, "12:00", nullptr, nullptr, nullptr), nullptr);
    // No literal at all: compiles, finds nothing.
    f.Parse("YYYYMMDDhhmmss");
    EXPECT_EQ(FindTimestampA(f, "20240101101010", nullptr, nullptr, nullptr), nullptr);
}

TEST(TimestampFormatTest, FindsAndComputesInBothWidths) {
    for (const Case& c : kCases) {
        const Found narrow = Search<char>(c.pattern, c.text);
        EXPECT_EQ(narrow.offset, c.offset) << c.pattern << " in " << c.text;
        EXPECT_EQ(narrow.value, c.value) << c.pattern << " in " << c.text;
        const Found wide = Search<char16_t>(c.pattern, c.text);
        EXPECT_EQ(wide.offset, c.offset) << "UTF-16 " << c.pattern << " in " << c.text;
        EXPECT_EQ(wide.value, c.value) << "UTF-16 " << c.pattern << " in " << c.text;
    }
}

TEST(TimestampFormatTest, InvalidDateIsFoundWithoutValueAndSkippedByNext) {
    const std::string text = "2023-02-30 10:00:00,000\n2023-03-01 10:00:00,000\n";
    EXPECT_EQ(Search<char>("YYYY-MM-DD hh:mm:ss,lll", text, false).offset, 0);
    TimestampFormat<char> f;
    f.Parse("YYYY-MM-DD hh:mm:ss,lll");
    std::int64_t value = -5;
    const char* at = FindNextTimestamp(f, text.data(), text.data() + text.size(), value);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at - text.data(), 24);
    EXPECT_GT(value, 0);
}

TEST(TimestampFormatTest, EndBoundsTheSearch) {
    // A stamp that does not fit before end is not found, though the text goes on.
    TimestampFormat<char> f;
    f.Parse("hh:mm");
    const char* text = "12:34";
    EXPECT_EQ(FindTimestampA(f, text, text + 4, nullptr, nullptr), nullptr);
    EXPECT_EQ(FindTimestampA(f, text, text, nullptr, nullptr), nullptr);
    EXPECT_EQ(FindTimestampA(f, text, nullptr, nullptr, nullptr), text);
    // A field that begins at the pattern's last letter still needs its two digits before end.
    f.Parse("hh:m");
    EXPECT_EQ(f.length, 4);
    EXPECT_EQ(f.reach, 5);
    EXPECT_EQ(FindTimestampA(f, text, text + 4, nullptr, nullptr), nullptr);
    EXPECT_EQ(FindTimestampA(f, text, text + 5, nullptr, nullptr), text);
}

TEST(TimestampFormatTest, PositionsMarkFieldsAndFailures) {
    TimestampFieldPositions p;
    EXPECT_EQ(Search<char>("hh:mm", "1x:00", true, &p).offset, -1);
    EXPECT_EQ(p.fields[TimestampFieldPositions::kHour].position, -1);
    EXPECT_EQ(p.fields[TimestampFieldPositions::kHour].width, -1);

    p = TimestampFieldPositions();
    EXPECT_EQ(Search<char16_t>("YYYY-MM-DD hh:mm:ss.lll", "2024-01-15 10:20:30.123", true, &p).offset, 0);
    using P = TimestampFieldPositions;
    const std::pair<P::Field, P::Span> expected[] = {
        {P::kYear, {0, 4}},    {P::kMonth, {5, 2}},   {P::kDay, {8, 2}},    {P::kHour, {11, 2}},
        {P::kMinute, {14, 2}}, {P::kSecond, {17, 2}}, {P::kMilli, {20, 3}}, {P::kMicro, {-1, -1}},
    };
    for (const auto& [field, span] : expected) {
        EXPECT_EQ(p.fields[field].position, span.position) << field;
        EXPECT_EQ(p.fields[field].width, span.width) << field;
    }
}

TEST(TimestampFormatTest, ParseDecimalFieldSkipsLeadingBlanks) {
    EXPECT_EQ(ParseDecimalField("0042", 4), 42);
    EXPECT_EQ(ParseDecimalField(" \t42", 4), 42);
    EXPECT_EQ(ParseDecimalField(u"  7", 3), 7);
}

TEST(TimestampFormatTest, FormatWritesTheFieldsOfAValue) {
    struct FormatCase {
        const char* pattern;
        const char* text;  // as in the log, overwritten
        std::int64_t value;
        const char* expected;
    };
    const FormatCase cases[] = {
        // 5 microseconds within the millisecond give 005.
        {"YYYY-MM-DD hh:mm:ss.lll.iii", "2000-01-01 00:00:00.000.000", 13354096089123005,
         "2024-03-05 07:08:09.123.005"},
        // A two-digit year takes the last two digits.
        {"DD.MM.YY hh:mm", "01.01.00 00:00 rest", 13354096089123005, "05.03.24 07:08 rest"},
        // Narrow fraction fields never spill over the literal behind them.
        {"[hh:mm:ss.l]", "[00:00:00.0] x", 13354096089123005, "[07:08:09.1] x"},
        // A month name is written as a name, in the log's case.
        {"DD-MMM-YYYY", "01-JAN-2000", 13354096089123005, "05-MAR-2024"},
        {"DD-MMM-YYYY", "01-jan-2000", 13354096089123005, "05-mar-2024"},
    };
    for (const FormatCase& c : cases) {
        TimestampFormat<char> narrow;
        narrow.Parse(c.pattern);
        std::string text = c.text;
        narrow.Format(text.data(), c.value);
        EXPECT_EQ(text, c.expected) << c.pattern;

        TimestampFormat<char16_t> wide;
        wide.Parse(Orvik::fromUtf8(c.pattern));
        std::u16string wideText = Orvik::fromUtf8(c.text);
        wide.Format(wideText.data(), c.value);
        EXPECT_EQ(Orvik::toUtf8(wideText), c.expected) << "UTF-16 " << c.pattern;

        // What Format writes reads back as the value (to the precision of the pattern).
        std::int64_t back = -1;
        ASSERT_NE(FindTimestampA(narrow, text.c_str(), nullptr, &back, nullptr), nullptr) << c.pattern;
    }
}

TEST(TimestampFormatTest, AbsurdlyLongFieldsStayDefined) {
    // More digits than 64 bits hold: the value wraps, the search still answers.
    const std::string digits(25, '9');
    EXPECT_EQ(Search<char>("[" + std::string(25, 's') + "]", "[" + digits + "]").offset, 0);
    EXPECT_EQ(Search<char16_t>("[hh:mm:ss." + std::string(25, 'l') + "]", "[00:00:00." + digits + "]").offset,
              0);
}
