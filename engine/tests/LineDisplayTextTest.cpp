/*
 * Checks the UTF-16 text made from a line record, with and without a bound on its length. A table
 * runs each line through both forms of GetLineDisplayText: the bounded result must match the
 * expected text and also be a prefix of the unbounded one. A last test covers a line too long for
 * the unbounded form.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/CodePageDecoder.h"
#include "engine/LineDisplayText.h"
#include "engine/LineRecord.h"

namespace vuna {
namespace {

// Copies the units as they lie in memory, so the bytes have the machine's own byte order.
std::string Utf16Bytes(const std::u16string& text) {
    std::string bytes(text.size() * 2, '\0');
    std::memcpy(bytes.data(), text.data(), bytes.size());
    return bytes;
}

struct BoundCase {
    const char* name;
    bool wide;
    std::string bytes;  // UTF-8, or UTF-16 units in memory order when wide
    int tabWidth;
    std::size_t maxUnits;
    std::u16string expected;
};

// The bounded text is the start of the whole text, never a broken character.
TEST(LineDisplayTextBound, KeepsTheStartAndCutsBeforeACharacter) {
    // The bound counts UTF-16 units of the result, not input bytes: two é take four bytes but two
    // units. The emoji needs two units, so after "ab" a bound of 3 leaves room for half of it and
    // the result stays at "ab".
    const BoundCase cases[] = {
        {"shorter than the bound", false, "abc", 0, 10, u"abc"},
        {"exactly the bound", false, "abcd", 0, 4, u"abcd"},
        {"cut ASCII", false, "abcdef", 0, 4, u"abcd"},
        {"two-byte characters need more bytes than units", false, "\xC3\xA9\xC3\xA9\xC3\xA9", 0, 2,
         u"\u00E9\u00E9"},
        {"a four-byte character is not split", false, "ab\xF0\x9F\x98\x80", 0, 3, u"ab"},
        {"tabs expand before the cut", false, "\tx", 4, 3, u"   "},
        {"wide cut", true, Utf16Bytes(u"wxyz"), 0, 2, u"wx"},
        {"wide surrogate pair is not split", true, Utf16Bytes(u"a\U0001F600b"), 0, 2, u"a"},
        {"wide pair kept whole", true, Utf16Bytes(u"a\U0001F600b"), 0, 3, u"a\U0001F600"},
        {"no bound room", false, "abc", 0, 0, u""},
    };
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        LineRecord r;
        CodePageDecoder utf8;
        r.text = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
        r.wide = c.wide;
        // A wide record counts its length in 16-bit units, any other in bytes.
        r.length = static_cast<std::uint32_t>(c.wide ? c.bytes.size() / 2 : c.bytes.size());
        r.decoder = c.wide ? nullptr : &utf8;
        // Old content shows that the call replaces the text instead of appending, even when the
        // result is empty.
        std::u16string text = u"stale";
        GetLineDisplayText(r, text, c.tabWidth, c.maxUnits);
        EXPECT_EQ(text, c.expected);
        std::u16string whole;
        GetLineDisplayText(r, whole, c.tabWidth);
        EXPECT_EQ(whole.compare(0, text.size(), text), 0);
    }
}

// The unbounded form shows nothing for a UTF-16 line past its limit; the bounded one its start.
TEST(LineDisplayTextBound, HugeWideLineShowsItsStart) {
    std::u16string huge(kMaxDisplayUnits + 5, u'q');
    // A different first unit tells the start of the line from any other part of it.
    huge[0] = u'S';
    LineRecord r;
    r.text = reinterpret_cast<const std::uint8_t*>(huge.data());
    r.length = static_cast<std::uint32_t>(huge.size());
    r.wide = true;
    std::u16string text;
    GetLineDisplayText(r, text, 8);
    EXPECT_TRUE(text.empty());
    GetLineDisplayText(r, text, 8, 65536);
    ASSERT_EQ(text.size(), 65536u);
    EXPECT_EQ(text[0], u'S');
    EXPECT_EQ(text[65535], u'q');
}

}  // namespace
}  // namespace vuna
