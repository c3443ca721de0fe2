/*
 * Checks where ApplyColorMatcher places its runs when the search starts behind a prefix of the
 * row, through a table of cases that each prepare a fresh matcher and line.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "views/ColorMatcher.h"
#include "views/PreparedLine.h"

namespace vuna::test {
namespace {

// Runs of one matcher over a row whose first characters are a prefix that colouring skips.
TEST(ColorMatcherTest, SearchStartSkipsThePrefix) {
    struct Case {
        const char* name;
        ColorMatcher::Kind kind;
        std::u16string text;
        std::u16string row;
        size_t searchStart;
        bool allMatches;
        std::vector<std::pair<int32_t, int32_t>> runs;  // start, length
    };
    const std::u16string prefix = u"a.log(12) : ";  // 12 characters
    const int32_t p = int32_t(prefix.size());
    // Run starts count from the row's beginning, not from the search start: behind the
    // 12-character prefix, "log" in "a log line" is expected at 12 + 2 = 14. An anchor holds at
    // the search start, so "^ERR" matches at 12, while "^a" finds nothing although the row itself
    // begins with an a.
    const Case cases[] = {
        {"match only in prefix", ColorMatcher::eText, u"log", prefix + u"nothing", prefix.size(), false, {}},
        {"after the prefix",
         ColorMatcher::eText,
         u"log",
         prefix + u"a log line",
         prefix.size(),
         false,
         {{p + 2, 3}}},
        {"anchor at the line's start",
         ColorMatcher::eRegex,
         u"^ERR",
         prefix + u"ERR x",
         prefix.size(),
         false,
         {{p, 3}}},
        {"anchor never in the prefix", ColorMatcher::eRegex, u"^a", prefix + u"b", prefix.size(), false, {}},
        {"every match", ColorMatcher::eText, u"ab", u"ab ab ab", 0, true, {{0, 2}, {3, 2}, {6, 2}}},
        {"every match after a prefix", ColorMatcher::eText, u"ab", u"ab:ab ab", 3, true, {{3, 2}, {6, 2}}},
        {"start beyond the row", ColorMatcher::eText, u"ab", u"ab", 5, true, {}},
        {"simple pattern",
         ColorMatcher::eSimplePattern,
         u"x*z",
         prefix + u"x y z",
         prefix.size(),
         false,
         {{p, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorMatcher m;
        m.Prepare(c.text, c.kind, true);
        ASSERT_TRUE(m.IsValid());
        m.inlineRun = true;
        m.allMatches = c.allMatches;
        PreparedLine line;
        line.content = c.row;
        line.searchStart = c.searchStart;
        // The return value has to agree with the runs: true just when at least one was added.
        EXPECT_EQ(ApplyColorMatcher(m, line), !c.runs.empty());
        std::vector<std::pair<int32_t, int32_t>> got;
        for (const auto& run : line.runs) got.emplace_back(run.start, run.length);
        EXPECT_EQ(got, c.runs);
        // Colouring adds runs and must leave the text as it was.
        EXPECT_EQ(line.content, c.row);
    }
}

}  // namespace
}  // namespace vuna::test
