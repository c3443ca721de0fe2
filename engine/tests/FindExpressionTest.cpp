/*
 * Checks how a find request is prepared and reported, without running a search. The fixture tests
 * pass a FindParameters to PrepareFind on one VirtualLineFile, then read the prepared expressions
 * back through GetFindParameters or ask for the search category. A request becomes current only
 * when its preparation succeeds, so the return value is checked before the result is read. The
 * remaining tests need no file: they compare start, option and finish texts and convert request
 * ids to text and back.
 */
#include <gtest/gtest.h>

#include "TestFolder.h"
#include "engine/FindResultSlot.h"
#include "engine/internal/FindTexts.h"
#include "engine/internal/FormatGroupedNumber.h"
#include "engine/CodePages.h"
#include "engine/VirtualLineFile.h"
#include "orvik/TextConvert.h"

using namespace vuna;

namespace {

// Sets three fields and leaves the rest at their defaults; a test that needs wholeWords sets it on
// the returned value.
FindExpression Expression(const char16_t* text, std::int32_t type, bool matchCase = true) {
    FindExpression e;
    e.text = text;
    e.type = type;
    e.matchCase = matchCase;
    return e;
}

}  // namespace

class FindExpressionTest : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        WriteFile(Path("a.log"), "one\ntwo\n");
    }
    // A file that is not opened: PrepareFind prepares but has no action thread to queue on.
    VirtualLineFile& File() {
        // Created on first use, after SetUp has written a.log, then kept, so all requests of a
        // test go through the same object.
        if (!m_file) m_file = std::make_unique<VirtualLineFile>(false, Path("a.log"), 4096, -1, true, false);
        return *m_file;
    }
    std::unique_ptr<VirtualLineFile> m_file;
};

TEST_F(FindExpressionTest, PreparationPicksTheCheapestFormThatSearchesTheSame) {
    struct Case {
        const char16_t* text;
        std::int32_t type;
        bool matchCase;
        std::int32_t preparedType;
        bool preparedMatchCase;
        const char* prefix;
    };
    // Patterns without special characters become plain text, such as the wildcard abc and the
    // regex error. 12:30 has no letters, so ignoring case changes nothing and matchCase turns
    // true. The prefix is the leading literal run, err for err.r and nothing for (x), but it stops
    // at the dot even in the plain text abc.def(.
    const Case cases[] = {
        {u"abc", eFindExpression_Wildcards, true, eFindExpression_Text, true, "abc"},
        {u"a?c", eFindExpression_Wildcards, true, eFindExpression_Wildcards, true, "a"},
        {u"error", eFindExpression_Regex, true, eFindExpression_Text, true, "error"},
        {u"err.r", eFindExpression_Regex, true, eFindExpression_Regex, true, "err"},
        {u"12:30", eFindExpression_Text, false, eFindExpression_Text, true, "12:30"},
        {u"Error", eFindExpression_Text, false, eFindExpression_Text, false, "Error"},
        {u"abc.def(", eFindExpression_Text, true, eFindExpression_Text, true, "abc"},
        {u"(x)", eFindExpression_Regex, true, eFindExpression_Regex, true, ""},
        {u"plain", eFindExpression_Text, true, eFindExpression_Text, true, "plain"},
    };
    for (const Case& c : cases) {
        FindParameters request;
        request.expressions.push_back(Expression(c.text, c.type, c.matchCase));
        // Stops at a failed row, because the current request would still be the previous row's and
        // the checks below would read that one.
        ASSERT_EQ(File().PrepareFind(request), 0) << Orvik::toUtf8(c.text);
        const FindExpression& e = File().GetFindParameters().expressions.at(0);
        EXPECT_EQ(e.type, c.preparedType) << Orvik::toUtf8(c.text);
        EXPECT_EQ(e.matchCase, c.preparedMatchCase) << Orvik::toUtf8(c.text);
        EXPECT_EQ(e.prefix, c.prefix) << Orvik::toUtf8(c.text);
        EXPECT_EQ(Orvik::toUtf8(e.widePrefix), c.prefix) << Orvik::toUtf8(c.text);
        if (e.type == eFindExpression_Regex || e.type == eFindExpression_Wildcards) {
            EXPECT_TRUE(e.narrowRegex.IsValid()) << Orvik::toUtf8(c.text);
            EXPECT_TRUE(e.wideRegex.IsValid()) << Orvik::toUtf8(c.text);
        }
    }
}

TEST_F(FindExpressionTest, AnExpressionThatDoesNotCompileFailsThePreparation) {
    const FindExpression bad[] = {Expression(u"a(b", eFindExpression_Regex),
                                  Expression(u"x[z", eFindExpression_Regex),
                                  Expression(u"a(b", eFindExpression_SimplePattern)};
    for (const FindExpression& e : bad) {
        FindParameters request;
        request.expressions.push_back(Expression(u"ok.*", eFindExpression_Regex));
        request.expressions.push_back(e);
        EXPECT_EQ(File().PrepareFind(request), -1) << Orvik::toUtf8(e.text);
        // No preparation has succeeded on this object yet, so an unchanged request is an empty
        // one; the valid ok.* must not be left behind by the failed attempt.
        EXPECT_TRUE(File().GetFindParameters().expressions.empty()) << "the current request stays";
    }
}

TEST_F(FindExpressionTest, TextIsMatchedInTheFilesOwnEncoding) {
    LoadCodePages(std::string(VUNA_CODEPAGE_SOURCE_DIR) + "/*.txt");
    File().SetCodePage(u"Western European (Windows-1252)");
    ASSERT_NE(File().GetDecoder().Table(), nullptr);
    FindParameters request;
    request.expressions.push_back(Expression(u"Größe €✓", eFindExpression_Text));
    ASSERT_EQ(File().PrepareFind(request), 0);
    // ✓ has no byte in the code page.
    EXPECT_EQ(File().GetFindParameters().expressions[0].narrowPattern,
              "Gr\xF6\xDF"
              "e \x80?");
}

TEST_F(FindExpressionTest, SearchCategoryFollowsTheHardestExpression) {
    struct Case {
        std::vector<FindExpression> expressions;
        std::int32_t category;
    };
    // An empty request is valid and counts as 1, like case-sensitive text. The category is not a
    // plain maximum over the expressions: [d4] gives 4 beside abc but 5 beside Abc with case
    // ignored, although that same text brings the third row only to 2.
    const std::vector<Case> cases = {
        {{}, 1},
        {{Expression(u"abc", eFindExpression_Text)}, 1},
        {{Expression(u"abc", eFindExpression_Text), Expression(u"Abc", eFindExpression_Text, false)}, 2},
        {{Expression(u"abc", eFindExpression_Text), Expression(u"a.c", eFindExpression_Regex),
          Expression(u"x", eFindExpression_SimplePattern)},
         3},
        {{Expression(u"a*c", eFindExpression_Wildcards, false)}, 2},
        {{Expression(u"[d4]", eFindExpression_SimplePattern), Expression(u"abc", eFindExpression_Text)}, 4},
        {{Expression(u"[d4]", eFindExpression_SimplePattern),
          Expression(u"Abc", eFindExpression_Text, false)},
         5},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        FindParameters request;
        request.expressions = cases[i].expressions;
        ASSERT_EQ(File().PrepareFind(request), 0);
        EXPECT_EQ(File().GetSearchCategory(), cases[i].category) << "case " << i;
    }
}

TEST(FindTextsTest, StartOptionsAndFinishTexts) {
    FindParameters count;
    count.countOnly = true;
    count.expressions.push_back(Expression(u"abc", eFindExpression_Text, false));
    EXPECT_EQ(MakeFindStartText(count), u"Count \"abc\"");

    FindParameters multi;
    multi.expressions.push_back(Expression(u"a", eFindExpression_Text, false));
    multi.expressions.push_back(Expression(u"b", eFindExpression_Text, false));
    EXPECT_EQ(MakeFindStartText(multi), u"Multi-Search \"a\" + \"b\"");
    multi.expressions.clear();
    EXPECT_EQ(MakeFindStartText(multi), u"Multi-Search");

    FindParameters one;
    one.expressions.push_back(Expression(u"x.y", eFindExpression_Regex, true));
    EXPECT_EQ(MakeFindStartText(one), u"Search for \"x.y\" (match case,regular expression)");
    FindExpression all = Expression(u"w", eFindExpression_Wildcards, true);
    all.wholeWords = true;
    // Options are joined by commas without spaces, and the result starts with a space so that it
    // can directly follow the quoted expression.
    EXPECT_EQ(MakeFindOptionsText(all), u" (match case,words only,wild cards)");

    // The last argument is in seconds: 0.25 is shown as 250 ms, while 61.239 stays in seconds and
    // is cut to 61.23, not rounded to 61.24.
    EXPECT_EQ(MakeFindFinishText(one, false, 1234567, 0.25),
              u"Search finished, 1.234.567 matches, used time = 250 ms");
    EXPECT_EQ(MakeFindFinishText(count, true, 12, 61.239),
              u"Counting finished (canceled), 12 matches, used time = 61.23 s");
    EXPECT_EQ(FormatGroupedNumber(0), u"0");
    EXPECT_EQ(FormatGroupedNumber(123), u"123");
    EXPECT_EQ(FormatGroupedNumber(1000), u"1.000");
    EXPECT_EQ(FormatGroupedNumber(-1234), u"-1.234");
}

TEST(FindResultSlotTest, RequestIdTextRoundTripsAndReadsStrayCharactersAsZero) {
    CallbackEvent::Guid id{};
    // Gives every byte a different value, so swapped bytes would show. The last is 15 * 17 + 3 =
    // 258, which the cast wraps to 02.
    for (std::size_t i = 0; i < id.size(); ++i) id[i] = static_cast<std::uint8_t>(i * 17 + 3);
    const std::u16string text = RequestIdText(id);
    EXPECT_EQ(text, u"031425364758697A8B9CADBECFE0F102");
    EXPECT_EQ(RequestIdFromText(text), id);
    std::u16string lower = u"03142536475869";
    lower += u"7a8b9cadbecfe0f102";
    EXPECT_EQ(RequestIdFromText(lower), id);
    std::u16string stray = text;
    stray[1] = u'G';  // the low nibble of the first byte
    // G counts as 0 and the high digit is already 0, so the byte drops from 03 to 00. Text that is
    // too short, as in the next check, gives an all-zero id.
    EXPECT_EQ(RequestIdFromText(stray)[0], 0x00);
    EXPECT_EQ(RequestIdFromText(u"0314"), CallbackEvent::Guid{});
    EXPECT_NE(FindResultSlot().requestId, FindResultSlot().requestId);
}
