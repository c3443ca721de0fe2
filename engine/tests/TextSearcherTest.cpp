/*
 * Checks TextSearcher in two ways: against slow reference searches over seeded random text, and
 * against small hand-written cases. The random comparisons build a text, plant altered copies of
 * the needle in it, work out the expected line starts from the finished text and compare them with
 * what ForEachLine reports. The hand-written tests also use Find, which returns the start of the
 * first hit and can hand back its end. The code page test loads page tables that outlive it, so
 * its last step loads from a folder without pages.
 */
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/CodePages.h"
#include "engine/TextSearcher.h"
#include "orvik/TextConvert.h"

using namespace vuna;

namespace {

// Folds ASCII capitals and nothing else: 'B' (66) becomes 98, while '-' and the wide unit 0x141
// come back unchanged. The reference search depends on this narrow range when it ignores case.
template <class CharT>
CharT Lower(CharT c) {
    return c >= CharT('A') && c <= CharT('Z') ? static_cast<CharT>(c + 32) : c;
}

// Counterpart of Lower for 'a' to 'z'. It is used for planting needles in mixed case, not for
// comparing.
template <class CharT>
CharT Upper(CharT c) {
    return c >= CharT('a') && c <= CharT('z') ? static_cast<CharT>(c - 32) : c;
}

// Line starts of every line holding the needle, found line by line.
template <class CharT>
std::vector<std::size_t> NaiveLines(const std::basic_string<CharT>& text,
                                    const std::basic_string<CharT>& needle, bool matchCase) {
    std::vector<std::size_t> out;
    std::size_t start = 0;
    // With <= a text that ends in a line feed gets one more pass over an empty last line, where no
    // needle fits. The loop then ends because start becomes size + 1.
    while (start <= text.size()) {
        std::size_t end = text.find(CharT('\n'), start);
        if (end == text.npos) end = text.size();
        // The bound keeps the whole needle before the line's end, so a hit can't run across a line
        // feed. An empty needle never enters the loop and so matches nothing.
        for (std::size_t i = start; i + needle.size() <= end && !needle.empty(); ++i) {
            bool same = true;
            for (std::size_t k = 0; k < needle.size() && same; ++k)
                same = matchCase ? text[i + k] == needle[k] : Lower(text[i + k]) == Lower(needle[k]);
            if (same) {
                out.push_back(start);
                // One entry per line is enough, because ForEachLine also reports a line once
                // however many hits it holds.
                break;
            }
        }
        start = end + 1;
    }
    return out;
}

// The fixed seed makes a failing round repeatable. Values come from rng() with a modulo instead of
// a standard distribution, whose output may differ between library implementations.
template <class CharT>
void CompareWithNaive(std::uint32_t seed) {
    std::mt19937 rng(seed);
    // A small alphabet with both cases and line feeds gives many near-hits; 0x141 and 0x241
    // share the low byte of 'A' and must not confuse the UTF-16 skip table.
    // '-' has no case: a needle may start or end with a unit that only folds to itself.
    std::vector<CharT> alphabet = {CharT('a'),  CharT('A'),  CharT('b'), CharT('B'),
                                   CharT('\n'), CharT('\r'), CharT('-')};
    // The two extra letters need 16 bits, so the char version is compiled without them.
    if constexpr (sizeof(CharT) == 2) {
        alphabet.push_back(CharT(0x141));
        alphabet.push_back(CharT(0x241));
    }
    for (int round = 0; round < 400; ++round) {
        std::basic_string<CharT> text(rng() % 3000, CharT(' '));
        for (auto& c : text) c = alphabet[rng() % alphabet.size()];
        // Short needles hit by chance; long ones (beyond one vector step) only where planted.
        std::basic_string<CharT> needle(1 + rng() % (round % 2 == 0 ? 4 : 24), CharT(' '));
        // A line feed in the needle is replaced by 'a', since both searches look inside single
        // lines. A carriage return may stay, because it counts as part of its line.
        for (auto& c : needle) {
            c = alphabet[rng() % alphabet.size()];
            if (c == CharT('\n')) c = CharT('a');
        }
        // The size check comes first because the unsigned subtraction below would wrap for a
        // needle longer than the text. Copies may overwrite each other or a line feed; that does
        // no harm, as the expected lines are computed from the finished text.
        for (int k = 0; k < 4 && needle.size() <= text.size(); ++k) {
            // The + 1 lets a copy end exactly at the end of the text: with 10 units and a needle
            // of 4, at runs from 0 to 6.
            const std::size_t at = rng() % (text.size() - needle.size() + 1);
            for (std::size_t i = 0; i < needle.size(); ++i)
                text[at + i] = rng() % 2 == 0 ? Upper(needle[i]) : Lower(needle[i]);
        }
        for (const bool matchCase : {true, false}) {
            const TextSearcher<CharT> searcher(needle, matchCase);
            std::vector<std::size_t> got;
            const CharT* base = text.data();
            searcher.ForEachLine(base, base + text.size(),
                                 [&](const CharT* b, const CharT* e, const CharT* hit) {
                                     // The hit must lie wholly inside the reported line. Adding
                                     // needle.size() works here because ASCII folding keeps the
                                     // length.
                                     EXPECT_TRUE(b <= hit && hit + needle.size() <= e);
                                     got.push_back(static_cast<std::size_t>(b - base));
                                     return true;
                                 });
            ASSERT_EQ(got, NaiveLines(text, needle, matchCase)) << "round " << round << " case " << matchCase;
        }
    }
}

TEST(TextSearcher, AgreesWithLineByLineSearch) {
    // A fatal assertion in the helper returns from the helper only, so the UTF-16 run still takes
    // place after a failure in the first one.
    CompareWithNaive<char>(1);
    CompareWithNaive<char16_t>(2);
}

// Ignoring case with letters outside ASCII the text is compared by code points around a run of
// ASCII letters found first: random texts of letters that fold across scripts (KELVIN SIGN to k,
// LONG S to s), a byte that starts no sequence and line feeds, against a search symbol by symbol.
template <class CharT>
void CompareCodePointsWithNaive(std::uint32_t seed) {
    // One letter of the test alphabet: its bytes and the code point it folds to. Two symbols match
    // when their folded values are equal.
    struct Symbol {
        const char* utf8;
        char32_t folded;
    };
    // The order matters to the code below: 8 and 9 must be the two forms of ü, the line feed must
    // be next to last and the invalid byte last. No entry begins with a UTF-8 continuation byte,
    // so the lone \xC3 stays invalid whatever follows it.
    const std::vector<Symbol> alphabet = {
        {"a", U'a'}, {"A", U'a'}, {"k", U'k'},      {"K", U'k'},           {"\u212A", U'k'},
        {"s", U's'}, {"S", U's'}, {"\u017F", U's'}, {"\u00FC", U'\u00FC'}, {"\u00DC", U'\u00FC'},
        {"r", U'r'}, {"R", U'r'}, {"-", U'-'},      {"\n", U'\n'},         {"\xC3", 0},
    };
    const std::size_t invalid = alphabet.size() - 1;  // UTF-8 only; it equals nothing
    const std::size_t lineFeed = alphabet.size() - 2;
    std::mt19937 rng(seed);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::size_t> symbols(rng() % 400);
        // The UTF-16 run leaves out the last entry, the broken byte, as it has no UTF-16 form to
        // compare.
        const std::size_t letters = sizeof(CharT) == 1 ? alphabet.size() : alphabet.size() - 1;
        for (std::size_t& k : symbols) k = rng() % letters;
        std::vector<std::size_t> needle(1 + rng() % 6);
        // Drawing below lineFeed keeps both the line feed and the invalid byte out of the needle.
        for (std::size_t& k : needle) k = rng() % lineFeed;
        needle[rng() % needle.size()] = 8 + rng() % 2;  // ü or Ü: compared by code points
        for (int plant = 0; plant < 3 && needle.size() <= symbols.size(); ++plant) {
            const std::size_t at = rng() % (symbols.size() - needle.size() + 1);
            for (std::size_t i = 0; i < needle.size(); ++i) {
                std::size_t k = needle[i];
                // Swaps the symbol at random for another with the same folding; k may change
                // several times, but its folded value doesn't. A planted "k" (1 byte) can become
                // KELVIN SIGN (3 bytes in UTF-8), so a hit and the needle may differ in length.
                for (std::size_t other = 0; other < lineFeed; ++other)
                    if (alphabet[other].folded == alphabet[k].folded && rng() % 2 == 0) k = other;
                symbols[at + i] = k;
            }
        }
        // The text in the searcher's units, where each symbol starts, and the naive line starts.
        std::basic_string<CharT> text;
        // Maps a symbol's index to its offset in units. For "üa" this gives 0 and 2 in UTF-8 but 0
        // and 1 in UTF-16.
        std::vector<std::size_t> starts;
        auto encode = [](const char* utf8) {
            if constexpr (sizeof(CharT) == 1)
                return std::string(utf8);
            else
                return Orvik::fromUtf8(utf8);
        };
        for (std::size_t k : symbols) {
            starts.push_back(text.size());
            text += encode(alphabet[k].utf8);
        }
        std::basic_string<CharT> pattern;
        for (std::size_t k : needle) pattern += encode(alphabet[k].utf8);
        std::vector<std::size_t> want;
        std::size_t lineStart = 0;
        bool found = false;
        // The extra step at symbols.size() only resets the state. At a line feed the next line
        // starts one unit further on, in both encodings, and found is cleared so that the new line
        // can be reported.
        for (std::size_t j = 0; j <= symbols.size(); ++j) {
            if (j == symbols.size() || symbols[j] == lineFeed) {
                lineStart = j == symbols.size() ? 0 : starts[j] + 1;
                found = false;
                continue;
            }
            bool same = !found && j + needle.size() <= symbols.size();
            // The needle holds no line feed, so a window that crosses one fails here and hits stay
            // within a line.
            for (std::size_t i = 0; same && i < needle.size(); ++i)
                same = symbols[j + i] != invalid &&
                       alphabet[symbols[j + i]].folded == alphabet[needle[i]].folded;
            if (same) {
                want.push_back(lineStart);
                found = true;
            }
        }
        const TextSearcher<CharT> searcher(pattern, false);
        std::vector<std::size_t> got;
        const CharT* base = text.data();
        searcher.ForEachLine(base, base + text.size(), [&](const CharT* b, const CharT*, const CharT*) {
            got.push_back(static_cast<std::size_t>(b - base));
            return true;
        });
        ASSERT_EQ(got, want) << "round " << round;
    }
}

TEST(TextSearcher, CodePointFoldingAgreesWithSymbolBySymbolSearch) {
    CompareCodePointsWithNaive<char>(3);
    CompareCodePointsWithNaive<char16_t>(4);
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
    // An empty needle finds nothing. In the next check the range starts at offset 27, one past the
    // start of the last "ERROR" at 26, which leaves 4 units for a needle of 6.
    EXPECT_EQ(TextSearcher<char>("", true).Find(text.data(), text.data() + text.size()), nullptr);
    EXPECT_EQ(TextSearcher<char>("ERRORS", true).Find(text.data() + 27, text.data() + text.size()), nullptr);
    // A CR stays in its line; stopping early reports one line.
    const std::string crlf = "x1\r\nx2\r\n";
    std::string first;
    // The line whose callback returns false is still counted, so the result is 1 and not 0.
    EXPECT_EQ(TextSearcher<char>("x", true).ForEachLine(crlf.data(), crlf.data() + crlf.size(),
                                                        [&](const char* b, const char* e, const char*) {
                                                            first.assign(b, e);
                                                            return false;
                                                        }),
              1u);
    EXPECT_EQ(first, "x1\r");
}

// Ignoring case with the simple Unicode folding, in UTF-8 and UTF-16 alike: the hit and its
// length in the text's own units (a folded hit may be longer or shorter than the needle).
TEST(TextSearcher, UnicodeCaseFolding) {
    // One row is run in both encodings. The hit is the exact text expected to be matched, and it
    // must be the first place where that text occurs, because the position is checked as well.
    struct Case {
        const char* what;
        const char* needle;
        const char* text;
        const char* hit;  // null: not found
    };
    const Case cases[] = {
        {"letters outside ASCII", "ZÜRICH", "in zürich today", "zürich"},
        {"mixed cases", "züRich", "ZÜRICH", "ZÜRICH"},
        {"Greek with accents", "ελλάδα", "x ΕΛΛΆΔΑ y", "ΕΛΛΆΔΑ"},
        {"Greek without an ASCII letter", "λλ", "ΕΛΛΆΔΑ", "ΛΛ"},
        {"final sigma", "ΟΔΟΣ", "οδος οδος", "οδος"},
        {"Cyrillic", "привет", "ПРИВЕТ", "ПРИВЕТ"},
        {"KELVIN SIGN folds to k", "kelvin", "2 \u212Aelvin", "\u212Aelvin"},
        {"LONG S folds to s", "SS", "a \u017Fs b", "\u017Fs"},
        {"a supplementary letter", "\U00010428x", "\U00010400X", "\U00010400X"},
        {"sharp s has no simple folding", "ss", "Straße", nullptr},
        {"dotted capital I has no simple folding", "i", "\u0130", nullptr},
        {"the first of two hits", "ü", "aÜbü", "Ü"},
        {"no hit", "zürich", "zurich", nullptr},
    };
    // Converts to UTF-16 and replaces a backslash with u and 4 hex digits, or U and 8, by that
    // code point. Text without a backslash passes through as converted.
    auto unescape = [](const char* s) {
        std::u16string out;
        const std::u16string wide = Orvik::fromUtf8(s);
        for (std::size_t i = 0; i < wide.size(); ++i) {
            const std::size_t digits = wide[i] == u'\\' && i + 1 < wide.size() ? (wide[i + 1] == u'u'   ? 4
                                                                                  : wide[i + 1] == u'U' ? 8
                                                                                                        : 0)
                                                                               : 0;
            if (digits == 0) {
                out += wide[i];
                continue;
            }
            const std::uint32_t code = static_cast<std::uint32_t>(
                std::stoul(Orvik::toUtf8(wide.substr(i + 2, digits)), nullptr, 16));
            // Code points above 0xFFFF need a surrogate pair: for 0x10428 the rest is 0x428, which
            // gives 0xD801 and 0xDC28.
            if (code >= 0x10000) {
                out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
                out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
            } else {
                out += static_cast<char16_t>(code);
            }
            // Moves to the last hex digit; the loop's own ++i then steps past it.
            i += 1 + digits;
        }
        return out;
    };
    for (const Case& c : cases) {
        const std::u16string needle16 = unescape(c.needle);
        const std::u16string text16 = unescape(c.text);
        const std::string needle8 = Orvik::toUtf8(needle16);
        const std::string text8 = Orvik::toUtf8(text16);

        const char* end8 = nullptr;
        const char* hit8 =
            TextSearcher<char>(needle8, false).Find(text8.data(), text8.data() + text8.size(), &end8);
        const char16_t* end16 = nullptr;
        const char16_t* hit16 = TextSearcher<char16_t>(needle16, false)
                                    .Find(text16.data(), text16.data() + text16.size(), &end16);
        // Handled before the hit is converted, since there is no expected text to convert when
        // nothing should be found.
        if (c.hit == nullptr) {
            EXPECT_EQ(hit8, nullptr) << c.what;
            EXPECT_EQ(hit16, nullptr) << c.what;
            continue;
        }
        const std::u16string want = unescape(c.hit);
        // These must be fatal: building a string from a null start would be undefined.
        ASSERT_NE(hit8, nullptr) << c.what;
        ASSERT_NE(hit16, nullptr) << c.what;
        EXPECT_EQ(std::string(hit8, end8), Orvik::toUtf8(want)) << c.what << " (UTF-8)";
        EXPECT_EQ(std::u16string(hit16, end16), want) << c.what << " (UTF-16)";
        // Fixes which hit is returned: in "aÜbü" it must be the one at 1, not the one at 3.
        EXPECT_EQ(static_cast<std::size_t>(hit16 - text16.data()), text16.find(want)) << c.what;
    }
}

// A single-byte code page folds its own letters: the needle and the text in that page's bytes.
TEST(TextSearcher, CodePageLettersFold) {
    // The pages have to be loaded before FindCodePage can look one up by its name.
    LoadCodePages(VUNA_CODEPAGE_SOURCE_DIR "/*.txt");
    struct Case {
        const char* page;
        const char* needle;
        const char* text;
        bool found;
    };
    const Case cases[] = {
        {"Western European (Windows-1252)", "ZÜRICH", "in zürich", true},
        {"Western European (Windows-1252)", "ÆØÅ", "æøå", true},
        {"Cyrillic (KOI8-R)", "ПРИВЕТ", "а привет", true},
        {"Greek (Windows-1253)", "ελλάδα", "ΕΛΛΆΔΑ", true},
        {"Western European (Windows-1252)", "zürich", "zurich", false},
    };
    for (const Case& c : cases) {
        CodePageDecoder decoder;
        FindCodePage(decoder, Orvik::fromUtf8(c.page));
        ASSERT_NE(decoder.Table(), nullptr) << c.page;
        const std::string needle = decoder.Encode(Orvik::fromUtf8(c.needle), '?');
        const std::string text = decoder.Encode(Orvik::fromUtf8(c.text), '?');
        // The page's table tells the searcher which bytes are the two cases of a letter: in
        // Windows-1252 Ü is 0xDC and ü is 0xFC.
        const TextSearcher<char> searcher(needle, false, decoder.Table());
        EXPECT_EQ(searcher.Find(text.data(), text.data() + text.size()) != nullptr, c.found)
            << c.page << " " << c.needle;
        // Read as UTF-8 the same bytes are no letters.
        if (c.found) {
            EXPECT_EQ(TextSearcher<char>(needle, false).Find(text.data(), text.data() + text.size()), nullptr)
                << c.page;
        }
    }
    LoadCodePages("/nonexistent/*.txt");  // as other tests expect to find them
}

}  // namespace
