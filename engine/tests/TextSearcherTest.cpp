#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/TextSearcher.h"

using namespace vuna;

namespace {

template <class CharT>
CharT Lower(CharT c) {
    return c >= CharT('A') && c <= CharT('Z') ? static_cast<CharT>(c + 32) : c;
}

// Line starts of every line holding the needle, found line by line.
template <class CharT>
std::vector<std::size_t> NaiveLines(const std::basic_string<CharT>& text, const std::basic_string<CharT>& needle,
                                    bool matchCase) {
    std::vector<std::size_t> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(CharT('\n'), start);
        if (end == text.npos) end = text.size();
        for (std::size_t i = start; i + needle.size() <= end && !needle.empty(); ++i) {
            bool same = true;
            for (std::size_t k = 0; k < needle.size() && same; ++k)
                same = matchCase ? text[i + k] == needle[k] : Lower(text[i + k]) == Lower(needle[k]);
            if (same) {
                out.push_back(start);
                break;
            }
        }
        start = end + 1;
    }
    return out;
}

template <class CharT>
void CompareWithNaive(std::uint32_t seed) {
    std::mt19937 rng(seed);
    // A small alphabet with both cases and line feeds gives many near-hits; 0x141 and 0x241
    // share the low byte of 'A' and must not confuse the UTF-16 skip table.
    std::vector<CharT> alphabet = {CharT('a'), CharT('A'), CharT('b'), CharT('B'), CharT('\n'), CharT('\r')};
    if constexpr (sizeof(CharT) == 2) {
        alphabet.push_back(CharT(0x141));
        alphabet.push_back(CharT(0x241));
    }
    for (int round = 0; round < 200; ++round) {
        std::basic_string<CharT> text(rng() % 3000, CharT(' '));
        for (auto& c : text) c = alphabet[rng() % alphabet.size()];
        std::basic_string<CharT> needle(1 + rng() % 4, CharT(' '));
        for (auto& c : needle) {
            c = alphabet[rng() % alphabet.size()];
            if (c == CharT('\n')) c = CharT('a');
        }
        for (const bool matchCase : {true, false}) {
            const TextSearcher<CharT> searcher(needle, matchCase);
            std::vector<std::size_t> got;
            const CharT* base = text.data();
            searcher.ForEachLine(base, base + text.size(), [&](const CharT* b, const CharT* e, const CharT* hit) {
                EXPECT_TRUE(b <= hit && hit + needle.size() <= e);
                got.push_back(static_cast<std::size_t>(b - base));
                return true;
            });
            ASSERT_EQ(got, NaiveLines(text, needle, matchCase)) << "round " << round << " case " << matchCase;
        }
    }
}

TEST(TextSearcher, AgreesWithLineByLineSearch) {
    CompareWithNaive<char>(1);
    CompareWithNaive<char16_t>(2);
}

TEST(TextSearcher, LinesAndEdges) {
    const std::string text = "alpha\r\nbeta ERROR x error\nERROR";
    const TextSearcher<char> searcher("error", false);
    std::vector<std::string> lines;
    const std::size_t n = searcher.ForEachLine(text.data(), text.data() + text.size(),
                                               [&](const char* b, const char* e, const char*) {
                                                   lines.emplace_back(b, e);
                                                   return true;
                                               });
    EXPECT_EQ(n, 2u);  // one report per line, however many hits it holds
    EXPECT_EQ(lines, (std::vector<std::string>{"beta ERROR x error", "ERROR"}));
    EXPECT_EQ(TextSearcher<char>("", true).Find(text.data(), text.data() + text.size()), nullptr);
    EXPECT_EQ(TextSearcher<char>("ERRORS", true).Find(text.data() + 27, text.data() + text.size()), nullptr);
    // A CR stays in its line; stopping early reports one line.
    const std::string crlf = "x1\r\nx2\r\n";
    std::string first;
    EXPECT_EQ(TextSearcher<char>("x", true).ForEachLine(crlf.data(), crlf.data() + crlf.size(),
                                                        [&](const char* b, const char* e, const char*) {
                                                            first.assign(b, e);
                                                            return false;
                                                        }),
              1u);
    EXPECT_EQ(first, "x1\r");
}

}  // namespace
