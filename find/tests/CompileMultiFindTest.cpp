/*
 * Checks how CompileMultiFind carries settings over into search parameters. Make builds a setting
 * through the configuration factory, the tests change single options through the wrappers, and the
 * compiled request is compared field by field. One test covers order, options and limits, the
 * other which distance limits switch on the distance rules.
 */
#include <gtest/gtest.h>

#include <vector>

#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "find/CompileMultiFind.h"

namespace vuna::test {
namespace {

// Builds one expression per text, in order, with the other options left at their defaults; an
// empty list gives a setting without expressions.
CIMultiFindSetting Make(const std::vector<std::u16string>& texts) {
    CIMultiFindSetting multi(GetConfigFactory()->CreateConfigObject(::MultiFindSetting::kTypeId), false);
    for (const std::u16string& text : texts) {
        CIFindSetting entry(multi.get()->AddNewFindSetting(), false);
        entry.setExpression(text.c_str());
    }
    return multi;
}

TEST(CompileMultiFindTest, ExpressionsKeepTheirOrderOptionsAndLimits) {
    CIMultiFindSetting multi = Make({u"first", u"zwölf", u""});
    multi.setMatchAll(true);
    CIFindSetting second = multi.getFindSettingAt(1);
    second.setType(1);
    second.setMatchCase(true);
    second.setWholeWords(true);
    second.setMaxTimeDifference(1'500'000);
    const FindParameters request = CompileMultiFind(multi);
    ASSERT_EQ(request.expressions.size(), 3u);
    EXPECT_EQ(request.expressions[0].text, u"first");
    EXPECT_EQ(request.expressions[1].type, 1);
    EXPECT_TRUE(request.expressions[1].matchCase);
    EXPECT_TRUE(request.expressions[1].wholeWords);
    EXPECT_EQ(request.expressions[1].maxTimeDistance, 1'500'000);
    // The limit that was never set arrives as -1, the value for no limit.
    EXPECT_EQ(request.expressions[1].minLineDistance, -1);
    // Outside ASCII the UTF-8 text has more bytes than the wide text characters.
    EXPECT_GT(request.expressions[1].narrowText.size(), request.expressions[1].text.size());
    EXPECT_TRUE(request.allInOneLine);
    EXPECT_EQ(request.maxMatches, 1000);
    EXPECT_TRUE(HasExpressionText(request));
    // Two expressions are present here, but both are empty, so there is nothing to search for.
    EXPECT_FALSE(HasExpressionText(CompileMultiFind(Make({u"", u""}))));
}

// Each case sets the minimum line distance of one of three expressions. Zero is a real limit and
// only -1 leaves the rules off, so a test for values above zero would fail the second case.
TEST(CompileMultiFindTest, AnyLimitOfZeroOrMoreSetsTheDistanceRules) {
    struct Case {
        const char* name;
        size_t at;
        int64_t minLines;
        bool rules;
    };
    const Case cases[] = {
        {"none set", 0, -1, false},
        {"zero counts as set", 0, 0, true},
        {"on the first of three", 0, 5, true},
        {"on the last of three", 2, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CIMultiFindSetting multi = Make({u"a", u"b", u"c"});
        multi.getFindSettingAt(c.at).setMinLineDifference(c.minLines);
        EXPECT_EQ(CompileMultiFind(multi).distanceRules, c.rules);
    }
    // A setting with no expressions must not switch the rules on either.
    const FindParameters empty = CompileMultiFind(Make({}));
    EXPECT_TRUE(empty.expressions.empty());
    EXPECT_FALSE(empty.distanceRules);
}

}  // namespace
}  // namespace vuna::test
