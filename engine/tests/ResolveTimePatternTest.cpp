/*
 * Checks how a file name is matched against literal text, wildcards and date placeholders, and
 * which date fields are filled from it. One table runs pattern and name through the matcher and
 * looks at both the verdict and the date left behind. A second test takes the placeholders out of
 * a text, one call at a time.
 */
#include "engine/ResolveTimePattern.h"

#include <string>

#include <gtest/gtest.h>

namespace vuna {
namespace {

TEST(ResolveTimePatternTest, FitsAndDatesAsTable) {
    struct Case {
        std::u16string pattern;
        std::u16string name;
        bool fits;
        int year, month, day;  // what the date holds afterwards; it starts as 9/9/9
    };
    // Fields without a placeholder keep their 9, and a name that does not fit leaves all three
    // alone. In the row with DD before MM the single digits 1 are passed over, and 07 and 12 are
    // taken.
    const Case cases[] = {
        {u"app_${YYYY}-${MM}-${DD}.log", u"app_2024-03-07.log", true, 2024, 3, 7},
        {u"${YY}${MM}${DD}.txt", u"x240307.txt", true, 2024, 3, 7},
        {u"log_${M}_${D}.txt", u"log_3_7.txt", true, 9, 3, 7},
        {u"app_*_${YYYY}.log", u"app_core_2023.log", true, 2023, 9, 9},
        {u"*_${DD}_*_${MM}.log", u"a_1_x_07_b_1_c_12.log", true, 9, 12, 7},
        {u"app?.log", u"app1.log", true, 9, 9, 9},
        {u"app?.log", u"app.log", false, 9, 9, 9},
        {u"App_${YYYY}.log", u"app_2024.log", false, 9, 9, 9},
        // Regular-expression characters of the pattern are text.
        {u"a+b(${YYYY}).log", u"a+b(2020).log", true, 2020, 9, 9},
        {u"a+b(${YYYY}).log", u"aab2020.log", false, 9, 9, 9},
        {u"x{${YYYY}", u"x{1999", true, 1999, 9, 9},
        // Digits that are no month or day.
        {u"app_${YYYY}-${MM}-${DD}.log", u"app_2024-13-07.log", false, 9, 9, 9},
        {u"app_${YYYY}-${MM}-${DD}.log", u"app_2024-12-32.log", false, 9, 9, 9},
        // A lone surrogate does not compile.
        {std::u16string(1, char16_t(0xD800)) + u"${YYYY}", u"2024", false, 9, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        SYSTEMTIME date{};
        date.wYear = date.wMonth = date.wDay = 9;
        EXPECT_EQ(ResolveTimePattern(c.pattern, c.name, date), c.fits);
        EXPECT_EQ(date.wYear, c.year);
        EXPECT_EQ(date.wMonth, c.month);
        EXPECT_EQ(date.wDay, c.day);
    }
}

TEST(ResolveTimePatternTest, NextPlaceholderWalksInTextOrder) {
    std::u16string_view cursor = u"a${D}b${YYYY}c${MM}${M}${YY}${DD}";
    // Each call returns the kind of the next placeholder and moves the cursor behind it; 0 means
    // none is left.
    const int expected[] = {6, 1, 3, 4, 2, 5, 0};
    for (const int kind : expected) EXPECT_EQ(NextTimePlaceholder(cursor), kind);
    EXPECT_EQ(cursor, u"");
    std::u16string_view none = u"plain{Y}.log";
    EXPECT_EQ(NextTimePlaceholder(none), 0);
    EXPECT_EQ(none, u"plain{Y}.log");
}

}  // namespace
}  // namespace vuna
