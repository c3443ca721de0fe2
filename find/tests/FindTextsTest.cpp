#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>

#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "find/FindTexts.h"

namespace vuna::test {
namespace {

TEST(FindTextsTest, FormatsEveryExampleWithAndWithoutMicroseconds) {
    struct Case {
        int64_t value;
        const char16_t* withoutMicroseconds;
        const char16_t* withMicroseconds;
    };
    const Case cases[] = {
        {0, u"0", u"0"},
        {500, u"0", u"0.0005"},
        {1'500'000, u"1.5", u"1.5"},
        {1'000'001, u"1", u"1.000001"},
        {61'000'000, u"1:01", u"1:01"},
        {3'723'004'005, u"1:02:03.004", u"1:02:03.004005"},
        {90'061'000'000, u"+1 01:01:01", u"+1 01:01:01"},
        {-2'000'000, u"-2", u"-2"},
        // Units after the first written one keep two digits, whole zeros included.
        {3'600'000'000, u"1:00:00", u"1:00:00"},
        {10'000'000, u"10", u"10"},
        // Only a minus sign before the digits would be written: the text is a zero.
        {-500, u"0", u"-0.0005"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatTimeDifference(c.value, true, false), c.withoutMicroseconds);
        EXPECT_EQ(FormatTimeDifference(c.value, true, true), c.withMicroseconds);
    }
    // Without milliseconds the seconds stay whole and nothing is trimmed.
    EXPECT_EQ(FormatTimeDifference(61'500'000, false, false), u"1:01");
}

TEST(FindTextsTest, ExtremeValuesFitTheBufferWithoutOverflow) {
    char16_t buffer[kTimeDifferenceBufferSize];
    // The most negative value has no signed absolute value; its magnitude is 2^63 us.
    EXPECT_EQ(std::u16string(FormatTimeDifference(INT64_MIN, true, true, buffer)),
              u"-+106751991 04:00:54.775808");
    EXPECT_EQ(std::u16string(FormatTimeDifference(INT64_MAX, true, true, buffer)),
              u"+106751991 04:00:54.775807");
    EXPECT_EQ(ParseTimeDifference(u"+106751991 04:00:54.775807"), INT64_MAX);
}

TEST(FindTextsTest, ParsesSecondsMinutesHoursAndTheirEdges) {
    struct Case {
        const char16_t* text;
        int64_t micros;
    };
    const Case cases[] = {
        {u"1.5", 1'500'000},
        {u"2:30", 150'000'000},
        {u"1:00:00", 3'600'000'000},
        {u"0.000001", 1},
        // Non-digits in the fraction are skipped, digits after the sixth add nothing.
        {u"1.2.3", 1'230'000},
        {u"0.1234567", 123'456},
        {u"1:2:3:4", -1},
        {u"", -1},
        {u" 7", 7'000'000},
        {u"abc", 0},
        {u"-2", -2'000'000},
        // The seconds are a 32-bit reading and saturate; minutes and hours carry large values.
        {u"9999999999", int64_t(INT32_MAX) * 1'000'000},
        {u"100000:00", 100'000 * 60'000'000LL},
        // The day part FormatTimeDifference writes reads back.
        {u"+1 01:01:01", 90'061'000'000},
        {u"+2 00:00:00.5", 2 * 86'400'000'000LL + 500'000},
        {u"-+1 00:00:01", -86'401'000'000},
        // Huge hour counts saturate instead of overflowing.
        {u"9223372036854775807:00:00", INT64_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        EXPECT_EQ(ParseTimeDifference(c.text), c.micros);
    }
    EXPECT_EQ(ParseSecondsText(u"1.5"), 1'500'000);
    EXPECT_EQ(ParseSecondsText(u"12"), 12'000'000);
    EXPECT_EQ(ParseSecondsText(u"0.000001"), 1);
}

TEST(FindTextsTest, FormattedValuesReadBackAtTheShownPrecision) {
    std::mt19937_64 random(20261231);
    std::uniform_int_distribution<int64_t> belowADay(0, 86'400'000'000LL - 1);
    std::uniform_int_distribution<int64_t> anyPositive(0, INT64_MAX / 2);
    for (int i = 0; i < 2000; ++i) {
        const int64_t value = belowADay(random);
        SCOPED_TRACE(value);
        EXPECT_EQ(ParseTimeDifference(FormatTimeDifference(value, true, true)), value);
        EXPECT_EQ(ParseTimeDifference(FormatTimeDifference(value, true, false)), value / 1000 * 1000);
        // With the day part too.
        const int64_t large = anyPositive(random);
        EXPECT_EQ(ParseTimeDifference(FormatTimeDifference(large, true, true)), large);
    }
}

class DescribeMultiFindTest : public ::testing::Test {
protected:
    CIMultiFindSetting Make(std::initializer_list<const char16_t*> expressions, bool matchAll) {
        CIMultiFindSetting multi(GetConfigFactory()->CreateConfigObject(::MultiFindSetting::kTypeId), false);
        multi.setMatchAll(matchAll);
        for (const char16_t* e : expressions) {
            CIFindSetting entry(multi.get()->AddNewFindSetting(), false);
            entry.setExpression(e);
        }
        return multi;
    }
};

TEST_F(DescribeMultiFindTest, NoneOneAndSeveralExpressionsWithAndAndOr) {
    struct Case {
        std::initializer_list<const char16_t*> expressions;
        bool matchAll;
        const char16_t* text;
    };
    const Case cases[] = {
        {{}, true, u""},
        {{u"disk \"full\""}, true, u"disk \"full\""},
        {{u"error", u"timeout"}, true, u"Multi expression find: \"error\" & \"timeout\""},
        {{u"error", u"timeout"}, false, u"Multi expression find: \"error\" | \"timeout\""},
        {{u"a", u"", u"c"}, false, u"Multi expression find: \"a\" | \"\" | \"c\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DescribeMultiFind(Make(c.expressions, c.matchAll)), c.text);
    }
    EXPECT_EQ(DescribeMultiFind(CIMultiFindSetting()), u"");
}

}  // namespace
}  // namespace vuna::test
