#include <string>

#include <gtest/gtest.h>

#include "engine/MatchesRegex.h"

namespace vuna {
namespace {

TEST(MatchesRegexTest, WholeTextCaseAndFailuresAsTable) {
    const std::u16string runaway = std::u16string(40, u'a') + u"!";
    struct Case {
        std::u16string expression;
        std::u16string text;
        bool matches;
    };
    const Case cases[] = {
        {u".*\\.log", u"/var/logs/app.log", true},
        {u".*\\.log", u"/var/logs/app.log.1", false},
        {u"app", u"app", true},
        {u"app", u"my app", false},
        {u"App", u"app", false},
        {u"(unbalanced", u"(unbalanced", false},
        {u"[a-", u"a", false},
        {u".*", u"", true},
        {u".", u"", false},
        {u"", u"", false},
        {u"a.c", u"a\nc", false},
        {u"^x$", u"x\ny", false},
        {u"\\u0041", u"A", true},
        // Catastrophic backtracking ends at the step limit: no match, no hang.
        {u"(a+)+$", runaway, false},
        // A group repeated more often than the depth limit allows fails instead of going on.
        {u"(a|b)*c", std::u16string(5000, u'a') + u"c", false},
        {u"(a|b)*c", std::u16string(50, u'a') + u"c", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expression.begin(), c.expression.end()));
        EXPECT_EQ(MatchesRegex(c.text, c.expression), c.matches);
    }
}

}  // namespace
}  // namespace vuna
