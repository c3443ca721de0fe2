/*
 * Runs two text layout classes over tables of inputs and compares the lines they produce with
 * exact expected lists. Each row goes through a helper that resets the formatter, sets its limits,
 * feeds the text and splits the output. One formatter object serves a whole table, so the reset
 * between rows is tested too. The last test covers the defaults, the buffer growth and the route
 * through a stored source text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame/panes/JSonFormatter.h"
#include "app/frame/panes/WordWrapFormatter.h"

namespace vuna {
namespace {

using Lines = std::vector<std::u16string>;

struct JsonCase {
    const char* what;
    std::u16string text;
    int32_t wrapColumn;
    Lines lines;
};

struct WrapCase {
    const char* what;
    std::u16string text;
    int32_t wrapColumn;
    // Characters listed here replace the blank as break places: with ";" the text "aaaa;bbbb cc"
    // breaks before the semicolon and keeps its blank.
    std::u16string wrappingCharacters;
    Lines lines;
};

// The caller reuses one formatter, so Reset has to drop the previous row's output before Write
// adds the new text.
Lines Json(JSonFormatter& f, const std::u16string& text, int32_t wrapColumn) {
    f.Reset();
    f.SetWrapColumn(wrapColumn);
    f.Write(text.data(), text.size());
    return f.SplitLines();
}

Lines Wrap(WordWrapFormatter& f, const std::u16string& text, int32_t wrapColumn,
           const std::u16string& chars) {
    f.Reset();
    f.SetWrapColumn(wrapColumn);
    f.SetWrappingCharacters(chars);
    f.Wrap(text);
    return f.SplitLines();
}

TEST(LinePreviewFormatterTest, JsonLayoutFollowsBracketsQuotesAndCommas) {
    const std::u16string noBreaks(300, u'x');
    // The wrap column counts the indent: "{abcdef}" at 4 leaves room for one character behind the
    // three blanks, and the continuation lines "bcde" and "f" get no indent.
    const JsonCase cases[] = {
        {"a comma after a number does not break", u"{'a':1,'b':2}", 128, {u"{", u"   'a':1,'b':2", u"}"}},
        {"a comma after a quote ends the line",
         u"{'a':'x','b':'y'}",
         128,
         {u"{", u"   'a':'x',", u"   'b':'y'", u"}"}},
        {"double quotes act as apostrophes",
         u"{\"a\":\"x\",\"b\":1}",
         128,
         {u"{", u"   \"a\":\"x\",", u"   \"b\":1", u"}"}},
        {"a closing bracket always breaks", u"[1,2]", 128, {u"[", u"   1,2", u"]", u""}},
        {"nested array with blanks",
         u"{'a': [1, 2]}",
         128,
         {u"{", u"   'a': ", u"   [", u"      1,", u"      2", u"   ]", u"}"}},
        {"brackets inside strings act as outside",
         u"{'a':'[x]'}",
         128,
         {u"{", u"   'a':'", u"   [", u"      x", u"   ]", u"   '", u"}"}},
        {"surplus closing brackets stay at level 0", u"]]x", 128, {u"]", u"]", u"x"}},
        {"long text without structure is cut at the column",
         noBreaks,
         128,
         {std::u16string(128, u'x'), std::u16string(128, u'x'), std::u16string(44, u'x')}},
        {"the wrap column also cuts indented lines", u"{abcdef}", 4, {u"{", u"   a", u"bcde", u"f", u"}"}},
        {"empty text", u"", 128, {u""}},
    };
    JSonFormatter formatter;
    for (const JsonCase& c : cases) {
        EXPECT_EQ(Json(formatter, c.text, c.wrapColumn), c.lines) << c.what;
    }
}

TEST(LinePreviewFormatterTest, WordWrapPrefersBreakCharactersInTheLastThreeQuarters) {
    // In the first row the first ten characters are "alpha beta", whose last blank is at index 5,
    // so the line ends before it. The rest, " beta gamma", is still one character too long and
    // breaks at its second blank.
    const WrapCase cases[] = {
        {"the breaking space starts the next line",
         u"alpha beta gamma",
         10,
         u"",
         {u"alpha", u" beta", u" gamma"}},
        {"a listed character breaks, spaces do not", u"aaaa;bbbb cc", 8, u";", {u"aaaa", u";bbbb cc"}},
        {"without a listed character the break is hard",
         u"abc def ghi jkl",
         8,
         u";",
         {u"abc def ", u"ghi jkl"}},
        // The look-back covers 3/4 of the column: a blank in the first quarter is not used.
        {"a blank too far back is not used", u"a bcdefghijklmn", 8, u"", {u"a bcdefg", u"hijklmn"}},
        {"250 characters without blanks",
         std::u16string(250, u'q'),
         100,
         u"",
         {std::u16string(100, u'q'), std::u16string(100, u'q'), std::u16string(50, u'q')}},
        {"column 0 puts every character on a line", u"abc", 0, u"", {u"", u"a", u"b", u"c"}},
        {"a negative column ends too", u"ab", -5, u"", {u"", u"a", u"b"}},
        {"empty text", u"", 10, u"", {u""}},
    };
    WordWrapFormatter formatter;
    for (const WrapCase& c : cases) {
        EXPECT_EQ(Wrap(formatter, c.text, c.wrapColumn, c.wrappingCharacters), c.lines) << c.what;
        // Wrapping keeps the input as source text, without the breaks put into the output.
        EXPECT_EQ(formatter.SourceText(), c.text) << c.what;
    }
}

TEST(LinePreviewFormatterTest, ConstructionDefaultsAndReusedBuffer) {
    WordWrapFormatter wrap;
    JSonFormatter json;
    EXPECT_EQ(wrap.WrapColumn(), 128);
    EXPECT_EQ(json.WrapColumn(), 128);
    EXPECT_EQ(FormatBase::kIndentWidth, 3);
    // Capacity grows by 128 below 128 and doubles above; a reset keeps it.
    Wrap(wrap, std::u16string(300, u'z'), 1000, u"");
    // 300 characters do not fit into 128 or 256, so the doubling stops at 512.
    EXPECT_EQ(wrap.Capacity(), 512u);
    Wrap(wrap, u"short", 1000, u"");
    EXPECT_EQ(wrap.Capacity(), 512u);
    EXPECT_EQ(wrap.Output(), u"short");
    // The output is zero-terminated behind its length.
    EXPECT_EQ(wrap.Output().data()[wrap.Output().size()], u'\0');
    // Format runs over the kept source text.
    wrap.Reset();
    wrap.SetSourceText(u"one two");
    wrap.SetWrapColumn(4);
    // Format takes no argument, so text and column must be set before it. At column 4 the blank at
    // index 3 starts the second line.
    wrap.Format();
    EXPECT_EQ(wrap.SplitLines(), (Lines{u"one", u" two"}));
}

}  // namespace
}  // namespace vuna
