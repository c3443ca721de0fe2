#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Regex.h"
#include "orvik/TextConvert.h"

using namespace vuna;

namespace {

// All matches of the pattern in the subject as "begin-end" pairs, stepping past empty matches.
template <class CharT>
std::string AllMatches(const Regex<CharT>& re, std::basic_string_view<CharT> subject) {
    std::string out;
    std::size_t at = 0;
    RegexMatch m;
    while (at <= subject.size() && re.Search(subject, at, m) == eRegex_Match) {
        if (!out.empty()) out += ' ';
        out += std::to_string(m.begin) + "-" + std::to_string(m.end);
        at = m.end > m.begin ? m.end : m.begin + 1;
    }
    return out;
}

TEST(Regex, MultilineChunkSemantics) {
    struct Case {
        const char* pattern;
        bool ignoreCase;
        const char* subject;
        const char* matches;
    };
    const Case cases[] = {
        // ^ and $ hold at every line of a chunk, also before CR LF and a lone CR.
        {"^x", false, "x1\nx2\r\nx3", "0-1 3-4 7-8"},
        {"\\d$", false, "a1\r\nb2\nc3", "1-2 5-6 8-9"},
        {"^$", false, "a\n\nb", "2-2"},
        // '.' never crosses a line end.
        {"a.b", false, "a\nb a\rb axb", "8-11"},
        {"a.*", false, "abc\r\nad", "0-3 5-7"},
        {"error", true, "ERROR Error eRRor", "0-5 6-11 12-17"},
        {"error", false, "ERROR error", "6-11"},
        // ECMAScript escapes: \u and \x with hex digits, an empty class matches nothing.
        {"\\u0041\\x42", false, "xAB", "1-3"},
        {"a[]b|c", false, "ab c", "3-4"},
        // A back reference to an unset group matches the empty text, as in ECMAScript.
        {"(x)?\\1y", false, "y", "0-1"},
    };
    for (const auto& c : cases) {
        const Regex8 re(c.pattern, c.ignoreCase);
        ASSERT_TRUE(re.IsValid()) << c.pattern << ": " << re.GetError();
        EXPECT_EQ(AllMatches<char>(re, c.subject), c.matches) << c.pattern;
        const std::u16string wide = Orvik::fromUtf8(c.subject);
        const Regex16 re16(Orvik::fromUtf8(c.pattern), c.ignoreCase);
        EXPECT_EQ(AllMatches<char16_t>(re16, wide), c.matches) << "16-bit " << c.pattern;
    }
}

TEST(Regex, Encodings) {
    // UTF-8: '.' is one code point; invalid bytes never match but do not stop the search.
    const Regex8 utf8("^.b", false);
    EXPECT_EQ(AllMatches<char>(utf8,
                               "\xC3\xA4"
                               "b\n\xFF"
                               "b\nab"),
              "0-3 7-9");
    // Single-byte code page: every byte is a character, 0xE4 is no broken sequence.
    const Regex8 ansi("^.b", false, false);
    EXPECT_EQ(AllMatches<char>(ansi,
                               "\xE4"
                               "b\n\xFF"
                               "b"),
              "0-2 3-5");
    // UTF-16: a surrogate pair is one character; a lone surrogate never matches.
    const Regex16 wide(u"^.b", false);
    const std::u16string subject = std::u16string(u"\xD83D\xDE00") + u"b\n" + u'\xD800' + u"b\nxb";
    EXPECT_EQ(AllMatches<char16_t>(wide, subject), "0-3 7-9");
    // Ignoring case folds non-ASCII letters in UTF mode.
    const Regex16 fold(u"\u00e4rger", true);
    EXPECT_EQ(AllMatches<char16_t>(fold, u"\u00c4RGER"), "0-5");
}

TEST(Regex, InvalidPatternsGiveErrorAndMatchNothing) {
    const char* const patterns[] = {"(abc", "a{2,1}", "[z-a]", "*x", "(?<n>a)(?<n>b)"};
    for (const char* pattern : patterns) {
        const Regex8 re(pattern, false);
        EXPECT_FALSE(re.IsValid()) << pattern;
        EXPECT_NE(re.GetError().find(" at offset "), std::string::npos) << re.GetError();
        RegexMatch m;
        EXPECT_EQ(re.Search("abc (abc *x", 0, m), eRegex_NoMatch);
    }
    EXPECT_EQ(Regex8("(abc", false).GetError(), "missing closing parenthesis at offset 4");
    RegexMatch m;
    EXPECT_EQ(Regex8().Search("", 0, m), eRegex_NoMatch);
}

TEST(Regex, LongLinesFinishWithTheRightAnswer) {
    // A 5 MB line: the match at its end is found, with and without the JIT.
    std::string line(5 * 1024 * 1024, 'a');
    line += "END\nnext";
    for (const bool jit : {true, false}) {
        const Regex8 re("a+END$", false, true, jit);
        RegexMatch m;
        ASSERT_EQ(re.Search(line, 0, m), eRegex_Match) << jit;
        EXPECT_EQ(m.begin, 0u);
        EXPECT_EQ(m.end, line.size() - 5);
    }
    // (a|b)*x over a 50 KB line: deep backtracking, no crash; without x there is no match.
    std::string ab;
    for (int i = 0; i < 50 * 1024; ++i) ab += (i % 3 == 0) ? 'b' : 'a';
    const Regex8 alt("(a|b)*x", false);
    RegexMatch m;
    EXPECT_EQ(alt.Search(ab, 0, m), eRegex_NoMatch);
    const std::string withX = ab + "x";
    ASSERT_EQ(alt.Search(withX, 0, m), eRegex_Match);
    EXPECT_EQ(m.begin, 0u);
    EXPECT_EQ(m.end, withX.size());
    const std::u16string wide = Orvik::fromUtf8(withX);
    const Regex16 alt16(u"(a|b)*x", false);
    ASSERT_EQ(alt16.Search(wide, 0, m), eRegex_Match);
    EXPECT_EQ(m.end, wide.size());
}

TEST(Regex, RunawayPatternEndsOnlyItsSearch) {
    // Nested repeats backtrack exponentially; the 'y' after the gap defeats the quick checks.
    const std::string subject = std::string(40, 'x') + " y";
    for (const bool jit : {true, false}) {
        const Regex8 runaway("(x+x+)+y", false, true, jit);
        ASSERT_TRUE(runaway.IsValid());
        RegexMatch m;
        EXPECT_EQ(runaway.Search(subject, 0, m), eRegex_Aborted) << jit;
        // The next search of another expression on the same thread is unaffected.
        const Regex8 fine("x y", false, true, jit);
        ASSERT_EQ(fine.Search(subject, 0, m), eRegex_Match);
        EXPECT_EQ(m.begin, 39u);
    }
}

TEST(Regex, OneCompiledPatternServesManyThreads) {
    const Regex8 re("id=(\\d+)", false);
    const Regex8 copy = re;  // shares the compiled code
    std::string chunk;
    for (int i = 0; i < 2000; ++i) chunk += "line id=" + std::to_string(i) + "\n";
    std::vector<std::size_t> counts(6);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < counts.size(); ++t)
        threads.emplace_back([&, t] {
            const Regex8& use = t % 2 ? re : copy;
            for (int round = 0; round < 20; ++round) {
                std::size_t at = 0, n = 0;
                RegexMatch m;
                while (use.Search(chunk, at, m) == eRegex_Match) {
                    ++n;
                    at = m.end;
                }
                counts[t] += n;
            }
        });
    for (auto& thread : threads) thread.join();
    for (const std::size_t n : counts) EXPECT_EQ(n, 20u * 2000u);
}

}  // namespace
