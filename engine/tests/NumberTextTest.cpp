/*
 * Tables of values and expected texts pin down how numbers and durations are written. FormatNumber
 * returns its text, while FormatDuration appends to a string the caller owns, so the duration
 * tests start from an empty string or check that a prefix survives. The edge cases are signs in
 * front of a zero result, parts switched off by flags, and both ends of the 64-bit range.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/FormatDuration.h"
#include "engine/FormatNumber.h"
#include "orvik/TextConvert.h"

using namespace vuna;

namespace {

TEST(FormatNumber, TrimsTheFractionAndTheNegativeZero) {
    struct Case {
        double value;
        int precision;
        const char16_t* text;
    };
    // Rounding comes before trimming: 0.1 + 0.2 is slightly more than 0.3, gives 0.30000 at five
    // digits, and then loses its zeros. 100.00000 loses the point as well.
    const Case cases[] = {
        {2.5, 5, u"2.5"},     {100.0, 5, u"100"},  // zeros before the point stay
        {0.000001, 5, u"0"},                       // rounds to 0.00000
        {-0.000001, 5, u"0"},                      // "-0.00000" -> "-0" -> "0"
        {-0.0, 0, u"0"},      {-1.25, 5, u"-1.25"},   {1234567.126, 2, u"1234567.13"},
        {10.0, 0, u"10"},  // no fraction to trim at precision 0
        {1e6, 5, u"1000000"}, {0.1 + 0.2, 5, u"0.3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, c.precision), c.text) << c.value << " " << c.precision;
    }
    // The C locale, whatever the process locale says, and no digits invented for non-numbers.
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity(), 5).find(u'.'), std::u16string::npos);
    // How NaN is spelled is left open; some text must come out.
    EXPECT_FALSE(FormatNumber(std::numeric_limits<double>::quiet_NaN(), 5).empty());
}

TEST(FormatDuration, PartsFollowTheFlags) {
    struct Case {
        std::int64_t micros;
        bool ms, us, seconds, minutes, afterDays;
        const char16_t* text;
    };
    // The first part shown has no leading zeros, later ones are padded: 75.5 s is 1:15.500, while
    // 90,061.001 s is one day plus 01:01:01.001. Parts below the smallest one shown are cut off,
    // so -999 microseconds is 0 ms and drops its sign. afterDays matters only for whole days: two
    // days and one second show the time even with it off, and "1d " keeps its blank.
    const Case cases[] = {
        // milliseconds, seconds and minutes
        {75'500'000, true, false, true, true, true, u"1:15.500"},
        {5'000'000, true, false, true, true, true, u"5.000"},
        {500'000, true, false, true, true, true, u"500"},
        {90'061'001'000, true, false, true, true, true, u"1d 01:01:01.001"},
        {-2'000'000, true, false, true, true, true, u"-2.000"},
        {0, true, false, true, true, true, u"0"},
        {-999, true, false, true, true, true, u"0"},  // nothing but the sign: "0"
        // minutes only: the trailing colon goes
        {5'400'000'000, false, false, false, true, true, u"1:30"},
        {3'600'000'000, false, false, false, false, true, u"1"},
        // whole days stop unless a time part is asked for
        {86'400'000'000, true, false, true, true, false, u"1d "},
        {86'400'000'000, true, false, true, true, true, u"1d 00:00:00.000"},
        {172'800'000'000 + 1'000'000, false, false, true, true, false, u"2d 00:00:01"},
        // microseconds
        {1'234, true, true, true, true, true, u"1.234"},
        {7, false, true, false, false, true, u"7"},
        {1'000'007, true, true, true, true, true, u"1.000.007"},
    };
    for (const Case& c : cases) {
        // A new string for each case, as leftovers from the one before would stay in front.
        std::u16string text;
        FormatDuration(c.micros, c.ms, c.us, text, c.seconds, c.minutes, c.afterDays);
        EXPECT_EQ(text, c.text) << c.micros;
    }
}

TEST(FormatDuration, AppendsAtTheEndAndTakesTheWholeRange) {
    std::u16string text = u"delta ";
    // One microsecond vanishes at millisecond precision. Dropping the sign must not touch the
    // caller's "delta ".
    FormatDuration(-1, true, false, text, true, true, true);
    EXPECT_EQ(text, u"delta 0");
    text = u"x=";
    FormatDuration(61'000'000, false, false, text, true, true, true);
    EXPECT_EQ(text, u"x=1:01");

    // The most negative value has no positive counterpart in 64 bits.
    text.clear();
    // Negating this value would overflow. Its size is 106,751,991 days and 14,454.775808 seconds,
    // which is 04:00:54 and the fraction; the largest value below differs only in the last digit,
    // 807.
    FormatDuration(std::numeric_limits<std::int64_t>::min(), true, true, text, true, true, true);
    EXPECT_EQ(text, u"-106751991d 04:00:54.775.808");
    text.clear();
    FormatDuration(std::numeric_limits<std::int64_t>::max(), true, true, text, true, true, true);
    EXPECT_EQ(text, u"106751991d 04:00:54.775.807");
}

}  // namespace
