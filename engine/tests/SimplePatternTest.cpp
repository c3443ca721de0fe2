#include <string>

#include <gtest/gtest.h>

#include "engine/PatternItemList.h"
#include "engine/internal/SimplePatternMatcher.h"
#include "engine/SimplePatternParser.h"
#include "engine/ValueExtractionPattern.h"
#include "engine/WildcardToRegex.h"
#include "orvik/TextConvert.h"

using namespace vuna;

namespace {

std::u16string W(const std::string& text) { return Orvik::fromUtf8(text); }

// Items as "kind:min-max{open,close}" or "'text'{open,close}", the marks only when set.
std::string Describe(const PatternItemList8& list) {
    std::string out;
    for (const auto& item : list.items) {
        if (!out.empty()) out += ' ';
        if (item.kind == ePatternItem_Literal)
            out += "'" + item.text + "'";
        else if (item.IsClass())
            out +=
                std::to_string(item.kind) + ":" + std::to_string(item.minCount) + "-" +
                (item.maxCount == kPatternCountUnlimited ? std::string("*") : std::to_string(item.maxCount));
        else
            out += item.kind == ePatternItem_AnyText ? "*" : "?";
        if (item.valueStartOffset >= 0 || item.valueEndOffset >= 0) {
            out += "{";
            if (item.valueStartOffset >= 0)
                out += item.valueStartAtEnd ? "<end" : "<" + std::to_string(item.valueStartOffset);
            if (item.valueEndOffset >= 0)
                out += item.valueEndAtEnd ? ">end" : ">" + std::to_string(item.valueEndOffset);
            out += "}";
        }
    }
    return out;
}

TEST(SimplePatternParser, ItemsAndMessages) {
    const std::string mismatched =
        "Mismatched markup placements: Only one pair of markup brackets is allowed (1 open / 1 close).";
    struct Case {
        const char* pattern;
        const char* items;
        std::string error;
    };
    const Case cases[] = {
        {"id=([d])end", "'id=' 0:0-*{<0>end} 'end'", ""},
        {"[d2-4][d3][d2-][h][a][l][U]", "0:2-4 0:3-3 0:2-* 1:0-* 2:0-* 3:0-* 4:0-*", ""},
        {"a(b)c", "'abc'{<1>2}", ""},
        {"v=(*)", "'v=' *{<0>end}", ""},
        {"plain*text?", "'plain' * 'text' ?", ""},
        {"a\\*b\\[\\]\\\\", "'a*b[]\\'", ""},
        {"(a)(b)", "", mismatched},
        {"a(b", "", mismatched},
        {"a)b(c", "", mismatched},
        {"[x3]", "", "Unsupported content flag in expression (supported are \"Ulh*dh\")."},
        {"[d-3]", "", "Unsupported size definition found."},
        {"[d3x]", "", "Unsupported size definition found."},
        {"[d4-2]", "", "Unsupported size definition found."},
        {"ab\\q", "", "Misplaced escape character at position 2!"},
        {"ab\\", "", "Misplaced escape character at position 2!"},
        {"ab[d2", "", "Runaway argument started at position 2!"},
        {"ab]c", "", "Unexpected closing tag found at position 2"},
        // The content flag is reported before the size, markup before both.
        {"[x][d-]", "", "Unsupported content flag in expression (supported are \"Ulh*dh\")."},
        {"(a)(b)[x]", "", mismatched},
    };
    for (const auto& c : cases) {
        std::string error;
        PatternItemList8 list;
        list.compile(c.pattern, error, true);
        EXPECT_EQ(error, c.error) << c.pattern;
        if (c.error.empty()) {
            EXPECT_EQ(Describe(list), c.items) << c.pattern;
        }
        std::string error16;
        PatternItemList16 wide;
        wide.compile(W(c.pattern), error16, true);
        EXPECT_EQ(error16, c.error) << "16-bit " << c.pattern;
        EXPECT_EQ(wide.items.size(), list.items.size()) << c.pattern;
    }
}

TEST(SimplePatternParser, CountsAndAnchor) {
    EXPECT_EQ(ParseCount<char>(" \t42", 4), 42);
    EXPECT_EQ(ParseCount<char>("99999999999", 11), kPatternCountUnlimited);
    std::string error;
    PatternItemList8 list;
    ASSERT_TRUE(list.compile("ab*abcd*wxyz[d]", error, false));
    ASSERT_NE(list.anchor, nullptr);
    EXPECT_EQ(list.anchor->text, "abcd");  // the first of the longest literals
    EXPECT_EQ(list.items[0].minLengthAfter, 2 + 4 + 4);
    EXPECT_EQ(list.items.back().minLengthBefore, 10);
    EXPECT_TRUE(list.items[2].floatsForward);
    EXPECT_TRUE(list.items[2].floatsBackward);
    for (const auto& item : list.items) EXPECT_FALSE(item.caseSensitive);
    // A copy matches on its own: its links point into the copy.
    PatternItemList8 copy = list;
    const char* text = "ab abcd wxyz7";
    ASSERT_TRUE(copy.Match(text, text + 13));
    EXPECT_EQ(copy.items.back().matchBegin, text + 12);
    EXPECT_EQ(list.items.back().matchBegin, nullptr);
}

template <class CharT>
struct MatchResult {
    bool matched = false;
    std::string range;  // "begin-end" of the whole match
    std::string value;  // "begin-end" of the marked value, empty when none
};

template <class CharT>
MatchResult<CharT> RunMatch(const std::basic_string<CharT>& pattern, const std::basic_string<CharT>& text,
                            bool caseSensitive) {
    PatternItemList<CharT> list;
    std::string error;
    EXPECT_TRUE(list.compile(pattern, error, caseSensitive)) << error;
    MatchResult<CharT> result;
    const CharT* t = text.c_str();
    result.matched = list.Match(t, t + text.size());
    if (result.matched) {
        result.range = std::to_string(list.items.front().matchBegin - t) + "-" +
                       std::to_string(list.items.back().matchEnd - t);
        if (list.valueBegin != nullptr && list.valueEnd != nullptr)
            result.value = std::to_string(list.valueBegin - t) + "-" + std::to_string(list.valueEnd - t);
    }
    return result;
}

TEST(SimplePatternMatcher, Cases) {
    struct Case {
        const char* pattern;
        const char* text;
        bool caseSensitive;
        const char* range;  // null: no match
        const char* value;
    };
    const Case cases[] = {
        // An occurrence that fails is skipped whole, not searched inside.
        {"aa[d1]", "aaa1", true, nullptr, ""},
        {"aa[d1]", "xaa1", true, "1-4", ""},
        // A '?' after '*' does not search, so '*' matches the empty text.
        {"ab*?c", "abXc", true, "0-4", ""},
        {"ab*?c", "abXYc", true, nullptr, ""},
        // A floating class needs one class character.
        {"ab*[d]", "ab xyz", true, nullptr, ""},
        {"ab*[d]", "ab x1", true, "0-5", ""},
        {"ab[d]c", "abc", true, "0-3", ""},
        {"ab[d]c", "ab123c", true, "0-6", ""},
        {"ERROR*[d2]x", "ERROR 12 34x", true, "0-12", ""},
        {"ERROR*[d2]x", "ERROR 123x", true, nullptr, ""},
        // Backwards only the nearest run is tried.
        {"x[d2]*ERROR", "x12 ERROR", true, "0-9", ""},
        {"x[d2]*ERROR", "x12 34 ERROR", true, nullptr, ""},
        // '?' takes neither the line feed nor the end of the text; a CR is a character of the line.
        {"ab?", "ab\n", true, nullptr, ""},
        {"ab?", "ab\r\n", true, "0-3", ""},
        {"ab?", "ab", true, nullptr, ""},
        // A trailing '*' takes the rest of the line up to its line feed; its value ends before CR LF.
        {"v=(*)", "v=12\r\nnext", true, "0-5", "2-4"},
        {"v=(*)", "v=12", true, "0-4", "2-4"},
        {"id=([d])end", "x id=42end", true, "2-10", "5-7"},
        {"a(bc)d", "abcd", true, "0-4", "1-3"},
        // Case: A-Z fold, also for literals before the anchor; no other letters fold.
        {"Error", "ERROR", false, "0-5", ""},
        {"Error", "error", false, "0-5", ""},
        {"Error", "ERROR", true, nullptr, ""},
        {"err*timeout", "ERR: TIMEOUT", false, "0-12", ""},
        {"\xC3\xA4rger", "\xC3\x84rger", false, nullptr, ""},
        // A match never uses another line.
        {"*[d3]", "a1\n123", true, nullptr, ""},
        {"x*y", "x\ny", true, nullptr, ""},
        {"x*y", "a\nx-y", true, "2-5", ""},
        // Without literal text the pattern is tried at the start of the first line.
        {"[d4]", "2024-01", true, "0-4", ""},
        {"[d4]", "x2024", true, nullptr, ""},
        {"[U][l]", "Hello", true, "0-5", ""},
        {"[h2]?", "fF!", true, "0-3", ""},
    };
    for (const auto& c : cases) {
        const auto r8 = RunMatch<char>(c.pattern, c.text, c.caseSensitive);
        EXPECT_EQ(r8.matched, c.range != nullptr) << c.pattern << " / " << c.text;
        if (c.range != nullptr && r8.matched) {
            EXPECT_EQ(r8.range, c.range) << c.pattern << " / " << c.text;
            EXPECT_EQ(r8.value, c.value) << c.pattern << " / " << c.text;
        }
        // The UTF-16 matcher gives the same answers (all texts but one are ASCII).
        if (std::string(c.text).find('\xC3') != std::string::npos) continue;
        const auto r16 = RunMatch<char16_t>(W(c.pattern), W(c.text), c.caseSensitive);
        EXPECT_EQ(r16.matched, r8.matched) << "16-bit " << c.pattern << " / " << c.text;
        EXPECT_EQ(r16.range, r8.range) << "16-bit " << c.pattern;
        EXPECT_EQ(r16.value, r8.value) << "16-bit " << c.pattern;
    }
    // Non-ASCII UTF-16 letters neither fold nor belong to a class.
    EXPECT_FALSE(RunMatch<char16_t>(u"\u00e4rger", u"\u00c4rger", false).matched);
    EXPECT_FALSE(RunMatch<char16_t>(u"x[a1]", u"x\u00e4", true).matched);
}

TEST(SimplePatternMatcher, FindTextNoCase) {
    const char16_t* hay = u"say HeLLo twice";
    EXPECT_EQ(FindTextNoCase<char16_t>(hay, u"hello"), hay + 4);
    EXPECT_EQ(FindTextNoCase<char16_t>(hay, u"hellos"), nullptr);
    EXPECT_EQ(FindTextNoCase<char16_t>(hay, u""), nullptr);
    EXPECT_EQ(FindTextNoCase<char>("abAB", "ab b"), nullptr);
    const char* narrow = "xaBc";
    EXPECT_EQ(FindTextNoCase<char>(narrow, "AB"), narrow + 1);
}

TEST(WildcardToRegex, Conversion) {
    EXPECT_EQ(WildcardToRegex(std::string_view("a.b*")), "a\\.b.*?");
    EXPECT_EQ(WildcardToRegex(std::u16string_view(u"a.b*")), u"a\\.b(.*?)");
    EXPECT_EQ(WildcardToRegex(std::string_view("[x]")), "\\[x\\]");
    EXPECT_EQ(WildcardToRegex(std::string_view("a?\\")), "a.\\\\");
    EXPECT_EQ(EscapeRegexText(std::string_view("(1+2)^&-")), "\\(1\\+2\\)\\^\\&\\-");
    std::string text = "aaa";
    EXPECT_EQ(ReplaceAll(text, "a", "aa"), 3u);  // scanning goes on after the replacement
    EXPECT_EQ(text, "aaaaaa");
    EXPECT_EQ(ReplaceAll(text, "", "x"), 0u);
    EXPECT_EQ(ReplaceAll(text, "aa", ""), 3u);
    EXPECT_EQ(text, "");
}

TEST(ValueExtractionPattern, ModesCompileBothWidths) {
    struct Case {
        const char* text;
        std::int32_t mode;
        bool matchCase;
        const char* subject;
        bool matches;
    };
    const Case cases[] = {
        {"err.r", eMatchMode_Regex, false, "ERROR here", true},
        {"err.r", eMatchMode_Regex, true, "ERROR here", false},
        {"E*R?R", eMatchMode_WildCards, true, "xEabcRoR", true},
        {"cost$5|x", eMatchMode_WildCards, true, "cost$5|x", true},
        {"cost$5|x", eMatchMode_WildCards, true, "x", false},
        {"id=[d3]", eMatchMode_SimplePatterns, true, "id=123", true},
        {"id=[d3]", eMatchMode_SimplePatterns, true, "id=12", false},
    };
    for (const auto& c : cases) {
        const ValueExtractionPattern pattern(W(c.text), c.text, c.mode, c.matchCase, 3);
        EXPECT_TRUE(pattern.IsValid()) << c.text << ": " << pattern.GetError();
        EXPECT_EQ(pattern.GetOptionBits(), 3);
        const ValueExtractionPattern copy = pattern;
        bool m8 = false, m16 = false;
        const std::string s8 = c.subject;
        const std::u16string s16 = W(c.subject);
        RegexMatch m;
        if (c.mode == eMatchMode_SimplePatterns) {
            auto l8 = copy.GetSimple8();
            auto l16 = copy.GetSimple16();
            m8 = l8.Match(s8.c_str(), s8.c_str() + s8.size());
            m16 = l16.Match(s16.c_str(), s16.c_str() + s16.size());
        } else {
            m8 = copy.GetRegex8().Search(s8, 0, m) == eRegex_Match;
            m16 = copy.GetRegex16().Search(s16, 0, m) == eRegex_Match;
        }
        EXPECT_EQ(m8, c.matches) << c.text << " / " << c.subject;
        EXPECT_EQ(m16, c.matches) << "16-bit " << c.text << " / " << c.subject;
    }
    // Errors do not escape: the pattern reports and matches nothing.
    const ValueExtractionPattern bad(u"(x", "(x", eMatchMode_Regex, true);
    EXPECT_EQ(bad.GetError(), "missing closing parenthesis at offset 2");
    RegexMatch m;
    EXPECT_EQ(bad.GetRegex8().Search("(x", 0, m), eRegex_NoMatch);
    const ValueExtractionPattern badSimple(u"a]", "a]", eMatchMode_SimplePatterns, true);
    EXPECT_EQ(badSimple.GetError(), "Unexpected closing tag found at position 1");
    const ValueExtractionPattern text(u"(x", "(x", eMatchMode_Text, true);
    EXPECT_TRUE(text.IsValid());
    EXPECT_FALSE(text.GetRegex8().IsValid());
}

}  // namespace
