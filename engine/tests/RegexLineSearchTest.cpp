#include <atomic>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/RegexLineSearch.h"
#include "orvik/TextConvert.h"

using namespace vuna;

namespace {

struct Found {
    std::string matches;  // "begin-end" pairs
    std::int64_t cut = 0;
};

// Every match as counting takes them: on after each match's end (one past an empty one).
template <class CharT>
Found AllMatches(const Regex<CharT>& re, std::basic_string_view<CharT> text) {
    Found found;
    RegexLineSearch<CharT> search(re, text.data(), text.data() + text.size(), nullptr);
    const CharT* from = text.data();
    RegexMatch m;
    while (search.Next(from, m)) {
        if (!found.matches.empty()) found.matches += ' ';
        found.matches += std::to_string(m.begin) + "-" + std::to_string(m.end);
        from = text.data() + (m.end > m.begin ? m.end : m.begin + 1);
    }
    found.cut = search.CutLines();
    return found;
}

const std::string kRunaway = std::string(40, 'x') + "zy";  // (x+x+)+y backtracks for ever here

TEST(RegexLineSearch, MatchesStayWithinTheirLine) {
    struct Case {
        const char* pattern;
        std::string text;
        const char* matches;
        std::int64_t cut;
    };
    const Case cases[] = {
        // A candidate across a line end is tried again within its line.
        {"foo\\sbar", "alpha foo\nbar omega\nfoo bar", "20-27", 0},
        {"alpha[^z]*omega", "alpha foo\nbar omega", "", 0},
        {"\\s", "a b\nc d\n", "1-2 5-6", 0},
        {"o\\s*$", "foo\nbar", "2-3", 0},
        // Look-arounds and subject assertions see only the line.
        {"foo(?!\\s*bar)", "foo\nbar", "0-3", 0},
        {"(?<!o\\s)bar", "foo\nbar", "4-7", 0},
        {"\\Ab", "ab\nb\nbb", "3-4 5-6", 0},
        {"a\\z", "xa\na", "1-2 3-4", 0},
        // A runaway line is cut short and counted; the lines after it are searched.
        {"(x+x+)+y|ok", "ok\n" + kRunaway + "\nok", "0-2 46-48", 1},
        {"(x+x+)+y|ok", kRunaway + "\n" + kRunaway + "\nxxy", "86-89", 2},
        // Running away over many lines only makes the search go line by line.
        {"(\\w+\\s?)*Z", std::string(20, 'w') + "\n" + std::string(600, 'a') + " b\nlast Z", "624-630", 0},
    };
    for (const Case& c : cases) {
        const Regex8 re(c.pattern, false);
        ASSERT_TRUE(re.IsValid()) << c.pattern;
        const Found found = AllMatches<char>(re, c.text);
        EXPECT_EQ(found.matches, c.matches) << c.pattern;
        EXPECT_EQ(found.cut, c.cut) << c.pattern;
        const Regex16 wide(Orvik::fromUtf8(c.pattern), false);
        const std::u16string text = Orvik::fromUtf8(c.text);
        const Found wideFound = AllMatches<char16_t>(wide, text);
        EXPECT_EQ(wideFound.matches, c.matches) << "16-bit " << c.pattern;
        EXPECT_EQ(wideFound.cut, c.cut) << "16-bit " << c.pattern;
    }
}

// A pattern that begins with a literal is searched by scanning for the literal first: the matches
// are those of a search of each line on its own, also where a quantifier, an alternative or a
// character of several units makes the literal shorter than it looks, or there is none.
TEST(RegexLineSearch, ALiteralFirstSearchFindsWhatEachLineHolds) {
    const char* patterns[] = {
        "ab?c",    "ab*c", "ab+c",   "ab{0,2}c", "a\u00fc?c", "b\u00fc*",     "^ab",    "abc|ba",
        "ab(c|$)", "a-b",  "ab\\Kc", "bc(?=a)",  "ab(?i)C",   "ba[bc]{2}\\b", "ab.*c$",
    };
    const std::vector<std::string> alphabet = {"a", "b", "c", "\u00fc", "-", "\n", "B", "\xC3"};
    std::mt19937 rng(5);
    for (int round = 0; round < 40; ++round) {
        std::string text;
        for (int i = 0, n = static_cast<int>(rng() % 600); i < n; ++i)
            text += alphabet[rng() % alphabet.size()];
        for (const char* pattern : patterns) {
            // Each line as a subject of its own, matches taken as counting takes them.
            std::string want;
            const Regex8 re(pattern, false);
            ASSERT_TRUE(re.IsValid()) << pattern;
            for (std::size_t start = 0; start <= text.size();) {
                std::size_t end = text.find('\n', start);
                if (end == std::string::npos) end = text.size();
                const std::string_view line(text.data() + start, end - start);
                RegexMatch m;
                for (std::size_t at = 0; at <= line.size() && re.Search(line, at, m) == eRegex_Match;) {
                    if (!want.empty()) want += ' ';
                    want += std::to_string(start + m.begin) + "-" + std::to_string(start + m.end);
                    at = m.end > m.begin ? m.end : m.begin + 1;
                }
                start = end + 1;
            }
            EXPECT_EQ(AllMatches<char>(re, text).matches, want) << pattern << " in round " << round;
        }
    }
    // UTF-16 text takes the same path.
    const std::u16string wide = u"xab\nac\nabbbc ac\nüabc";
    EXPECT_EQ(AllMatches<char16_t>(Regex16(u"ab?c", false), wide).matches, "4-6 13-15 17-20");
    EXPECT_EQ(AllMatches<char16_t>(Regex16(u"üa", false), wide).matches, "16-18");
}

TEST(RegexLineSearch, ALeadingDotStarFindsAMatchAfterAnInvalidUnit) {
    // The invalid unit ends what '.' may take, not the search of the line.
    const std::string narrow = "ok\nuser=\xe9mile failed with ERROR 42";
    const std::u16string wide = u"ok\nuser=\xD800mile failed with ERROR 42";
    for (const char* pattern : {".*ERROR", ".*?ERROR"}) {
        EXPECT_EQ(AllMatches<char>(Regex8(pattern, false), narrow).matches, "9-31") << pattern;
        EXPECT_EQ(AllMatches<char16_t>(Regex16(Orvik::fromUtf8(pattern), false), wide).matches, "9-31")
            << pattern;
    }
}

TEST(RegexLineSearch, ACancelEndsTheSearch) {
    std::string text;
    for (int i = 0; i < 10; ++i) text += kRunaway + "\n";
    text += "xxy";
    const Regex8 re("(x+x+)+y", false);
    std::atomic<std::uint8_t> cancel{1};
    RegexLineSearch<char> search(re, text.data(), text.data() + text.size(), &cancel);
    RegexMatch m;
    EXPECT_FALSE(search.Next(text.data(), m));
    EXPECT_TRUE(search.Canceled());
    cancel.store(0);
    RegexLineSearch<char> again(re, text.data(), text.data() + text.size(), &cancel);
    ASSERT_TRUE(again.Next(text.data(), m));
    EXPECT_EQ(m.begin, text.size() - 3);
    EXPECT_EQ(again.CutLines(), 10);
}

}  // namespace
