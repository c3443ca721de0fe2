/*
 * Checks the text search in three layers: searching one chunk, joining chunk results in a context,
 * and filtering matches when several expressions are combined. The chunk tests run text held in
 * memory through SearchChunk and check lines, columns, byte positions, counts and captured values.
 * The context tests hand over hand-made results with AddResult, often out of order, because line
 * numbers and limits depend on the chunks before. The combination tests pass small match lists to
 * EvaluateMultiExpression, which edits the list in place and sets a keep mark on the matches that
 * belong to a complete group.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <random>
#include <string>

#include "engine/internal/MultiExpression.h"
#include "engine/internal/SearchChunk.h"
#include "engine/internal/SearchContext.h"
#include "engine/ValueDictionary.h"

using namespace vuna;

namespace {

// Builds an expression for narrow text. By default it respects case and accepts hits inside words.
FindExpression Expression(const char* text, std::int32_t type, bool matchCase = true, bool words = false) {
    FindExpression e;
    e.narrowPattern = text;
    e.type = type;
    e.matchCase = matchCase;
    e.wholeWords = words;
    // A regex expression also carries its compiled form. The second argument of Regex8 means
    // ignore case, so matchCase is negated.
    if (type == eFindExpression_Regex) e.narrowRegex = Regex8(text, !matchCase);
    return e;
}

// Searches text as one chunk at file position position.
struct ChunkSearch {
    FindParameters request;
    SearchSetup<char> setup;
    // A member rather than a local of Run, because a test reads the collected texts from it after
    // the search has returned.
    ValueDictionary values;

    // Fills the setup from the request, so a test has to set up the request before calling this.
    // The text is taken by value and the chunk points into that copy, which lives until
    // SearchChunk has returned.
    std::shared_ptr<TextSearchResult> Run(std::string text, std::int64_t position = 0) {
        setup.terms = MakeSearchTerms<char>(request);
        setup.valueType = request.valueType;
        setup.countOnly = request.countOnly;
        setup.values = &values;
        // The data ends exactly where the chunk ends, so a last line without a line feed counts as
        // complete. With 18 bytes at position 100, dataEnd is 118.
        setup.dataEnd = position + static_cast<std::int64_t>(text.size());
        SearchContext<char> context(request, setup, 0, 0, 1);
        // The context is built just to obtain a copy of the simple patterns; no result is added to
        // it here.
        std::vector<PatternItemList<char>> patterns = context.CopyPatterns();
        Chunk<char> chunk;
        chunk.text = text.data();
        chunk.length = static_cast<std::int64_t>(text.size());
        chunk.position = position;
        chunk.valid = 1;
        return SearchChunk(chunk, setup, patterns, nullptr);
    }
};

// Reduces matches to their line numbers, in list order, so that one comparison covers both the
// lines found and their order.
std::vector<std::int64_t> Lines(const std::vector<FindMatch>& matches) {
    std::vector<std::int64_t> lines;
    for (const FindMatch& m : matches) lines.push_back(m.line);
    return lines;
}

}  // namespace

TEST(SearchChunkTest, FindingRecordsOneMatchPerLineAndCountingEveryOccurrence) {
    const std::string text = "ab ab\nxx\nab\r\nzz ab";
    // The regex a[b] matches the same two characters as the plain text ab, so all three expression
    // types must give the same results.
    for (std::int32_t type : {eFindExpression_Text, eFindExpression_Regex, eFindExpression_SimplePattern}) {
        ChunkSearch find;
        find.request.expressions.push_back(Expression(type == eFindExpression_Regex ? "a[b]" : "ab", type));
        const auto result = find.Run(text, 100);
        ASSERT_EQ(result->matches.size(), 3u) << type;
        EXPECT_EQ(Lines(result->matches), (std::vector<std::int64_t>{0, 2, 3})) << type;
        EXPECT_EQ(result->matches[0].position, 100);
        EXPECT_EQ(result->matches[1].position, 109);
        EXPECT_EQ(result->matches[2].column, 3);
        EXPECT_EQ(result->matches[1].length, 4) << "CR and LF belong to the line";
        EXPECT_EQ(result->matches[2].length, 5) << "the last line of the data has no line feed";
        EXPECT_EQ(result->lines, 4);
        EXPECT_EQ(result->matchCount, 3);

        ChunkSearch count;
        count.request.countOnly = true;
        count.request.expressions = find.request.expressions;
        const auto counted = count.Run(text);
        EXPECT_TRUE(counted->matches.empty()) << type;
        EXPECT_EQ(counted->matchCount, 4) << type;
        EXPECT_EQ(counted->expressionCounts, std::vector<std::int32_t>{4}) << type;
    }
}

// A chunk of one huge line is counted in parts on several threads: the count equals that of a
// plain search resuming after each hit, also for hits across the parts' ends, whole words, and
// texts whose occurrences can overlap (which are counted in one piece).
TEST(SearchChunkTest, AHugeLineIsCountedInPartsAsAPlainSearchWould) {
    // The fixed seed makes the text the same on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string line(40 << 20, 'x');
    // Includes a space, so whole words can occur, and the underscore, which counts as a word
    // character. R and O are absent, so ERROR appears just where it is planted.
    const char alphabet[] = "ab c_E";
    for (char& c : line) c = alphabet[random() % (sizeof alphabet - 1)];
    struct Case {
        const char* text;
        bool words;
    };
    // ERROR and Ea cannot overlap themselves, while aa and abab can: in aaa, a search resuming
    // after the hit at 0 finds one occurrence, not two.
    const Case cases[] = {{"ERROR", false}, {"ERROR", true}, {"Ea", false}, {"aa", false}, {"abab", false}};
    for (const Case& c : cases) {
        // The text everywhere, also across every MiB, where the parts of a few MiB end.
        std::string planted = line;
        const std::size_t size = std::strlen(c.text);
        // The step of 4096 to 8191 bytes is larger than any needle, so these copies do not
        // overwrite each other. The loop condition keeps the copy inside the string.
        for (std::size_t at = 1000; at + size < planted.size(); at += 4096 + random() % 4096)
            std::memcpy(&planted[at], c.text, size);
        // Starts half a needle before the boundary, so the text straddles it: ERROR begins 2 bytes
        // before the MiB mark and ends 3 bytes after it.
        for (std::size_t mib = 1; mib < 40; ++mib)
            std::memcpy(&planted[(mib << 20) - size / 2], c.text, size);
        const std::string needle = c.text;
        // The expected count comes from a simple loop over std::string::find that knows nothing of
        // chunks or threads.
        std::int64_t expected = 0;
        for (std::size_t at = planted.find(needle); at != std::string::npos;) {
            const auto word = [&](std::size_t i) {
                return std::isalnum(static_cast<unsigned char>(planted[i])) != 0 || planted[i] == '_';
            };
            // The bounds are tested before the neighbours are read, so a hit at the start or end
            // of the text has no neighbour on that side and does not touch a word there.
            const bool touches =
                c.words && ((at > 0 && word(at - 1)) ||
                            (at + needle.size() < planted.size() && word(at + needle.size())));
            if (!touches) ++expected;
            // A counted hit is skipped as a whole, but a rejected one moves the search on by a
            // single character, so a valid hit overlapping the rejected one is not missed.
            at = planted.find(needle, touches ? at + 1 : at + needle.size());
        }
        ChunkSearch count;
        count.request.countOnly = true;
        count.request.expressions.push_back(Expression(c.text, eFindExpression_Text, true, c.words));
        const auto counted = count.Run(planted);
        EXPECT_EQ(counted->matchCount, expected) << c.text << (c.words ? " (words)" : "");
        EXPECT_FALSE(counted->interrupted);
    }
}

TEST(SearchChunkTest, WholeWordsSkipHitsTouchingWordCharacters) {
    ChunkSearch find;
    find.request.expressions.push_back(Expression("err", eFindExpression_Text, false, true));
    const auto result = find.Run("errors\n_err\nerr2\n(ERR)\nxerr err\nerr");
    EXPECT_EQ(Lines(result->matches), (std::vector<std::int64_t>{3, 4, 5}));
    // In "xerr err" the hit at column 1 follows an x and is rejected, and the search goes on to
    // the one at column 5. Giving up on a line after its first rejected hit would lose this match.
    EXPECT_EQ(result->matches[1].column, 5) << "the whole word after a skipped hit on the same line";
}

TEST(SearchChunkTest, SeveralExpressionsOnOneLineAreOrderedByExpression) {
    ChunkSearch find;
    find.request.expressions.push_back(Expression("beta", eFindExpression_Text));
    find.request.expressions.push_back(Expression("alpha", eFindExpression_Text));
    const auto result = find.Run("alpha beta\nbeta\nalpha");
    ASSERT_EQ(result->matches.size(), 4u);
    EXPECT_EQ(Lines(result->matches), (std::vector<std::int64_t>{0, 0, 1, 2}));
    EXPECT_EQ(result->matches[0].expression, 0);
    EXPECT_EQ(result->matches[1].expression, 1);
    EXPECT_EQ(result->expressionCounts, (std::vector<std::int32_t>{2, 2}));
}

// Each case compares the value of every match. Decimal and hex text that cannot be parsed gives 0,
// whereas -1 means there is no value, either because none was asked for or because the pattern has
// no capture group.
TEST(SearchChunkTest, ValuesComeFromTheFirstCaptureGroup) {
    struct Case {
        std::int32_t valueType;
        const char* pattern;
        const char* text;
        std::vector<std::int64_t> values;
    };
    double half = 2.5;
    // A float value travels in the 64-bit integer field as the bit pattern of a double, so the
    // expected number is made by copying the bytes of 2.5.
    std::int64_t halfBits = 0;
    std::memcpy(&halfBits, &half, sizeof half);
    // The hex case reads 42 as 0x42 and also accepts the 0x prefix. In the text case the value is
    // an index into the dictionary: ab gets 0, cd gets 1, and the second ab gets 0 again.
    const Case cases[] = {
        {eFindValue_Decimal, "v=(\\S+)", "v=42\nv=-7\nv=abc", {42, -7, 0}},
        {eFindValue_Hex, "v=(\\S+)", "v=42\nv=zz\nv=0xff", {0x42, 0, 0xff}},
        {eFindValue_Float, "v=(\\S+)", "v=2.5", {halfBits}},
        {eFindValue_Text, "v=(\\w+)", "v=ab\nv=cd\nv=ab", {0, 1, 0}},
        {eFindValue_None, "v=(\\w+)", "v=ab\nv=cd", {-1, -1}},
        {eFindValue_Decimal, "v=\\w+", "v=1\nv=2", {-1, -1}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ChunkSearch find;
        find.request.valueType = c.valueType;
        find.request.expressions.push_back(Expression(c.pattern, eFindExpression_Regex));
        const auto result = find.Run(c.text);
        std::vector<std::int64_t> values;
        for (const FindMatch& m : result->matches) values.push_back(m.value);
        EXPECT_EQ(values, c.values) << "case " << i;
        // The dictionary lists texts in the order they were first seen, with their number of uses:
        // ab twice and cd once.
        if (c.valueType == eFindValue_Text) {
            std::vector<std::u16string> names;
            std::vector<std::int64_t> counts;
            find.values.CopyTo(names, counts, nullptr);
            EXPECT_EQ(names, (std::vector<std::u16string>{u"ab", u"cd"}));
            EXPECT_EQ(counts, (std::vector<std::int64_t>{2, 1}));
        }
    }
}

// Runs the search on 16-bit text, where positions are in bytes but lengths and columns are in
// units. The setup is filled by hand because ChunkSearch handles narrow text.
TEST(SearchChunkTest, WideTextIsSearchedInUnits) {
    FindParameters request;
    request.valueType = eFindValue_Text;
    FindExpression e;
    e.text = u"Größe=(\\S+)";
    e.type = eFindExpression_Regex;
    e.matchCase = true;
    e.wideRegex = Regex16(e.text, false);
    request.expressions.push_back(e);
    ValueDictionary values;
    SearchSetup<char16_t> setup;
    setup.terms = MakeSearchTerms<char16_t>(request);
    setup.valueType = request.valueType;
    setup.values = &values;
    std::u16string text = u"x\r\nab Größe=Äpfel\r\nGröße=Öl";
    // The text has 27 units of two bytes, and 2 bytes come before it, so the data ends at byte 56.
    setup.dataEnd = 2 + 2 * static_cast<std::int64_t>(text.size());
    Chunk<char16_t> chunk;
    chunk.text = text.data();
    chunk.length = static_cast<std::int64_t>(text.size());
    chunk.position = 2;  // after the byte-order mark
    // One empty list for the one expression, which is a regex and has no simple pattern items.
    std::vector<PatternItemList<char16_t>> patterns(1);
    const auto result = SearchChunk(chunk, setup, patterns, nullptr);
    ASSERT_EQ(result->matches.size(), 2u);
    EXPECT_EQ(result->matches[0].line, 1);
    EXPECT_EQ(result->matches[0].position, 2 + 2 * 3) << "positions are bytes";
    EXPECT_EQ(result->matches[0].column, 3) << "columns are units";
    EXPECT_EQ(result->matches[0].length, 16);
    EXPECT_EQ(result->matches[1].length, 8);
    std::vector<std::u16string> names;
    std::vector<std::int64_t> counts;
    values.CopyTo(names, counts, nullptr);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Äpfel", u"Öl"}));
}

TEST(SearchChunkTest, SimplePatternsWithoutAnAnchorAreTriedOnEveryLine) {
    ChunkSearch find;
    find.request.expressions.push_back(Expression("[d4]", eFindExpression_SimplePattern));
    const auto result = find.Run("no digits\nat 2024 here\nnone\nyear 1999");
    EXPECT_EQ(Lines(result->matches), (std::vector<std::int64_t>{1, 3}));
    EXPECT_EQ(result->matches[0].column, 3);
}

// Supplies hand-made chunk results, so a test can choose the order in which chunks finish without
// running a search.
class SearchContextTest : public ::testing::Test {
protected:
    std::shared_ptr<TextSearchResult> Result(std::int64_t chunk, std::int64_t lines,
                                             std::vector<std::int64_t> at, bool wrapped = false) {
        auto r = std::make_shared<TextSearchResult>();
        r->chunk = chunk;
        r->lines = lines;
        r->wrapped = wrapped;
        for (std::int64_t line : at) {
            FindMatch m;
            m.line = line;
            m.position = 1000 + chunk * 100 + line;
            m.expression = 0;
            r->matches.push_back(m);
        }
        r->matchCount = static_cast<std::int64_t>(at.size());
        r->expressionCounts = {static_cast<std::int32_t>(at.size())};
        return r;
    }
    FindParameters request;
    SearchSetup<char> setup;
};

TEST_F(SearchContextTest, ChunksAreAppendedInTheirOrderWhateverOrderTheyFinishIn) {
    request.expressions.push_back(Expression("x", eFindExpression_Text));
    SearchContext<char> context(request, setup, 50, 1000, 1);
    context.AddResult(Result(2, 10, {1}), 7);
    context.AddResult(Result(0, 10, {3}), 7);
    EXPECT_EQ(context.firstMatches.size(), 1u) << "chunk 2 waits for chunk 1";
    context.AddResult(Result(1, 10, {4}), 7);
    EXPECT_EQ(Lines(context.firstMatches), (std::vector<std::int64_t>{53, 64, 71}));
    EXPECT_EQ(context.firstMatches[0].position, 3) << "relative to the section start";
    EXPECT_EQ(context.nextChunk, 3);
    EXPECT_EQ(context.totalMatches, 3);
    // Three results of 7 bytes each were added.
    EXPECT_EQ(context.bytesProcessed, 21);
    EXPECT_EQ(context.expressionCounts, std::vector<std::int64_t>{3});
}

TEST_F(SearchContextTest, TheWrappedPartCountsItsLinesFromZero) {
    request.expressions.push_back(Expression("x", eFindExpression_Text));
    SearchContext<char> context(request, setup, 40, 0, 1);
    context.AddResult(Result(0, 30, {5}), 1);
    context.AddResult(Result(1, 30, {2}, true), 1);
    context.AddResult(Result(2, 30, {7}, true), 1);
    EXPECT_EQ(Lines(context.firstMatches), std::vector<std::int64_t>{45});
    EXPECT_EQ(Lines(context.wrappedMatches), (std::vector<std::int64_t>{2, 37}));
    EXPECT_EQ(context.wrappedChunks, 2);
    EXPECT_EQ(context.firstChunks, 1);
}

TEST_F(SearchContextTest, NothingIsTakenAfterAChunkWhoseSearchWasCutShort) {
    request.expressions.push_back(Expression("x", eFindExpression_Text));
    SearchContext<char> context(request, setup, 0, 0, 1);
    auto cut = Result(1, 10, {2});
    cut->interrupted = true;
    context.AddResult(Result(2, 10, {5}), 1);
    context.AddResult(cut, 1);
    context.AddResult(Result(0, 10, {1}), 1);
    context.AddResult(Result(3, 10, {4}), 1);
    EXPECT_EQ(Lines(context.firstMatches), (std::vector<std::int64_t>{1, 12}));
    EXPECT_EQ(context.totalMatches, 2);
    EXPECT_EQ(context.nextChunk, 4);
}

TEST_F(SearchContextTest, TheListsStopAtTheMaximumInChunkOrder) {
    request.expressions.push_back(Expression("x", eFindExpression_Text));
    request.maxMatches = 4;
    SearchContext<char> context(request, setup, 0, 0, 1);
    context.AddResult(Result(2, 10, {1, 2}), 1);
    context.AddResult(Result(1, 10, {5, 6, 7}), 1);
    EXPECT_FALSE(context.IsFull()) << "chunk 1 waits for chunk 0";
    context.AddResult(Result(0, 10, {3, 4}), 1);
    EXPECT_TRUE(context.IsFull());
    EXPECT_EQ(Lines(context.firstMatches), (std::vector<std::int64_t>{3, 4, 15, 16}));
    context.AddResult(Result(3, 10, {0}), 1);
    EXPECT_EQ(context.firstMatches.size(), 4u) << "nothing after the maximum";

    request.countOnly = true;
    SearchContext<char> counting(request, setup, 0, 0, 1);
    counting.AddResult(Result(0, 10, {1, 2, 3, 4, 5}), 1);
    EXPECT_FALSE(counting.IsFull()) << "a count has no maximum";
    EXPECT_EQ(counting.totalMatches, 5);
}

TEST_F(SearchContextTest, SkippingKeepsEveryThirdMatchAcrossChunks) {
    request.expressions.push_back(Expression("x", eFindExpression_Text));
    request.skipCount = 2;
    SearchContext<char> context(request, setup, 0, 0, 1);
    context.AddResult(Result(0, 10, {0, 1, 2, 3, 4, 5, 6}), 1);
    EXPECT_EQ(Lines(context.firstMatches), (std::vector<std::int64_t>{2, 5}));
    context.AddResult(Result(1, 10, {0, 1}), 1);
    EXPECT_EQ(Lines(context.firstMatches), (std::vector<std::int64_t>{2, 5, 11}))
        << "the counter carries over";
    EXPECT_EQ(context.totalMatches, 9) << "every match counts";

    request.valueType = eFindValue_Text;
    SearchContext<char> values(request, setup, 0, 0, 1);
    values.AddResult(Result(0, 10, {0, 1, 2}), 1);
    EXPECT_EQ(values.firstMatches.size(), 3u) << "text values are never skipped";
}

// Builds match lists directly, without text or regexes, because the evaluation looks at expression
// index, line and time stamp.
class MultiExpressionTest : public ::testing::Test {
protected:
    // The default time of -1 stands for a match without a time stamp.
    FindMatch Match(std::int16_t expression, std::int64_t line, std::int64_t time = -1) {
        FindMatch m;
        m.expression = expression;
        m.line = line;
        m.timeStamp = time;
        return m;
    }
    void Expressions(std::size_t n) { request.expressions.assign(n, FindExpression()); }
    // Reads the keep marks rather than the list size, because a match can stay in the list without
    // being marked.
    std::vector<std::pair<std::int16_t, std::int64_t>> Kept(const std::vector<FindMatch>& matches) {
        std::vector<std::pair<std::int16_t, std::int64_t>> kept;
        for (const FindMatch& m : matches)
            if (m.keep != 0) kept.emplace_back(m.expression, m.line);
        return kept;
    }
    FindParameters request;
};

TEST_F(MultiExpressionTest, OneLineModeKeepsExpressionZeroWhenTheNextMatchesShareItsLine) {
    Expressions(3);
    request.allInOneLine = true;
    std::vector<FindMatch> matches = {Match(0, 4), Match(1, 4), Match(2, 4),
                                      Match(0, 8), Match(1, 8), Match(2, 9)};
    EvaluateMultiExpression(request, matches, false);
    EXPECT_EQ(matches.size(), 6u) << "the list is not shortened";
    EXPECT_EQ(Kept(matches), (std::vector<std::pair<std::int16_t, std::int64_t>>{{0, 4}}));
}

TEST_F(MultiExpressionTest, DistanceRulesKeepCompletePairsOnly) {
    Expressions(2);
    request.distanceRules = true;
    request.expressions[1].maxLineDistance = 5;
    struct Case {
        std::int64_t second;
        std::size_t kept;
    };
    for (const Case c : {Case{15, 2}, Case{16, 0}}) {
        std::vector<FindMatch> matches = {Match(0, 10), Match(1, c.second)};
        EvaluateMultiExpression(request, matches, false);
        EXPECT_EQ(Kept(matches).size(), c.kept) << c.second;
        EXPECT_EQ(matches.size(), c.kept) << "the list keeps what a chain needs";
    }
}

// A time of -1 must not enter the subtraction as if it were a real time. With both stamps present,
// 500-100 is 400, within the limit of 1000.
TEST_F(MultiExpressionTest, ATimeRuleNeedsBothTimeStamps) {
    Expressions(2);
    request.distanceRules = true;
    request.expressions[1].maxTimeDistance = 1000;
    std::vector<FindMatch> untimed = {Match(0, 1, -1), Match(1, 2, 500)};
    EvaluateMultiExpression(request, untimed, false);
    EXPECT_TRUE(Kept(untimed).empty());
    std::vector<FindMatch> timed = {Match(0, 1, 100), Match(1, 2, 500)};
    EvaluateMultiExpression(request, timed, false);
    EXPECT_EQ(Kept(timed).size(), 2u);
}

TEST_F(MultiExpressionTest, KeepEndsHoldsMatchesAChainMayStillNeed) {
    Expressions(2);
    request.distanceRules = true;
    request.expressions[1].maxLineDistance = 2;
    // Expression 1 before any match of expression 0: no chain can use it.
    std::vector<FindMatch> dropped = {Match(1, 1), Match(1, 2), Match(1, 3)};
    EvaluateMultiExpression(request, dropped, false);
    EXPECT_TRUE(dropped.empty());
    std::vector<FindMatch> ends = {Match(1, 1), Match(1, 2), Match(1, 3)};
    EvaluateMultiExpression(request, ends, true);
    ASSERT_EQ(ends.size(), 2u) << "the first and the latest stay";
    EXPECT_EQ(ends[0].line, 1);
    EXPECT_EQ(ends[1].line, 3);
}

TEST_F(MultiExpressionTest, AChainOfThreeNeedsEveryLink) {
    Expressions(3);
    request.distanceRules = true;
    request.expressions[1].maxLineDistance = 3;
    request.expressions[2].maxLineDistance = 3;
    std::vector<FindMatch> matches = {Match(0, 0),  Match(1, 2),  Match(2, 4),
                                      Match(0, 10), Match(1, 20), Match(2, 21)};
    EvaluateMultiExpression(request, matches, false);
    EXPECT_EQ(Kept(matches), (std::vector<std::pair<std::int16_t, std::int64_t>>{{0, 0}, {1, 2}, {2, 4}}));
}
