#include "orvik/CodePageString.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "orvik/MemoryAllocator.h"

namespace {

TEST(CodePageString, EmptyAndMissingTexts) {
    CodePageString fromEmptyString(std::u16string{});
    EXPECT_EQ(fromEmptyString.wide(), nullptr);
    EXPECT_EQ(fromEmptyString.wideLength(), -1);
    EXPECT_STREQ(fromEmptyString.narrow(), "");

    CodePageString fromNull(static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(fromNull.wide(), nullptr);
    EXPECT_STREQ(fromNull.narrow(), "");

    CodePageString fromEmptyText(u"");
    ASSERT_NE(fromEmptyText.wide(), nullptr);
    EXPECT_EQ(fromEmptyText.wide()[0], u'\0');
    EXPECT_EQ(fromEmptyText.wideLength(), 0);
    EXPECT_EQ(MemoryAllocator::storedLength(fromEmptyText.wide()), 2u);  // the terminator, on the shared heap
    EXPECT_STREQ(fromEmptyText.narrow(), "");
    EXPECT_EQ(fromEmptyText.narrowLength(), 0);
}

TEST(CodePageString, Utf8NarrowForm) {
    struct Case {
        std::u16string text;
        std::string want;
    };
    const Case cases[] = {
        {u"Gr\u00fc\u00dfe",
         "Gr\xC3\xBC\xC3\x9F"
         "e"},
        {u"plain host.example", "plain host.example"},
        {u"\U0001F600!", "\xF0\x9F\x98\x80!"},
        {std::u16string(1, u'\xD800') + u"x", "\xEF\xBF\xBDx"},  // a lone surrogate is replaced
    };
    for (const Case& c : cases) {
        CodePageString s(c.text, CodePageString::kUtf8);
        EXPECT_EQ(s.wideLength(), static_cast<int>(c.text.size()));
        const char* narrow = s.narrow();
        EXPECT_EQ(std::string(narrow), c.want);
        EXPECT_EQ(s.narrowLength(), static_cast<int>(c.want.size()));
        EXPECT_EQ(narrow[c.want.size()], '\0');
        EXPECT_EQ(MemoryAllocator::storedLength(narrow), c.want.size() + 1);
        EXPECT_EQ(s.narrow(), narrow);  // kept, not converted again
    }
    CodePageString fiveLetters(u"Gr\u00fc\u00dfe");
    EXPECT_EQ(std::string(fiveLetters.narrow(), 8), std::string("Gr\xC3\xBC\xC3\x9F"
                                                                "e\0",
                                                                8));
}

TEST(CodePageString, OtherCodePagesGiveAnEmptyNarrowForm) {
    CodePageString s(u"text", 1252);
    EXPECT_STREQ(s.narrow(), "");
    EXPECT_EQ(s.narrowLength(), 0);
}

TEST(CodePageString, ReserveGrowsKeepsContentAndFailsSafely) {
    CodePageString s(u"abc");
    const char* narrow = s.narrow();
    EXPECT_TRUE(s.reserveNarrow(2));  // already large enough: nothing changes
    EXPECT_EQ(s.narrow(), narrow);
    ASSERT_TRUE(s.reserveNarrow(300));
    EXPECT_STREQ(s.narrow(), "abc");
    EXPECT_EQ(MemoryAllocator::storedLength(s.narrow()), 300u);

    EXPECT_FALSE(s.reserveNarrow(UINT64_MAX));
    EXPECT_STREQ(s.narrow(), "abc");  // converted again into a new buffer
    EXPECT_FALSE(s.reserveWide(UINT64_MAX / 2));
    EXPECT_EQ(s.wide(), nullptr);

    CodePageString fresh(static_cast<const char16_t*>(nullptr));
    ASSERT_TRUE(fresh.reserveNarrow(16));
    EXPECT_STREQ(fresh.narrow(), "");  // a reserved buffer reads as an empty text
}

TEST(CodePageString, ReleaseFreesBothForms) {
    CodePageString s(u"released");
    EXPECT_STREQ(s.narrow(), "released");
    s.release();
    EXPECT_EQ(s.wide(), nullptr);
    EXPECT_EQ(s.wideLength(), -1);
    EXPECT_STREQ(s.narrow(), "");
    // After a release, reserving allocates again instead of trusting the old capacity.
    ASSERT_TRUE(s.reserveWide(4));
    ASSERT_NE(s.wide(), nullptr);
    EXPECT_EQ(MemoryAllocator::storedLength(s.wide()), 8u);
}

}  // namespace

namespace {

TEST(CodePageString, FromNarrowTextTheWideFormComesOnDemand) {
    CodePageString s(
        "Gr\xc3\xbc\xc3\x9f"
        "e",
        CodePageString::kUtf8);
    EXPECT_EQ(s.wideLength(), -1);
    EXPECT_EQ(s.narrowLength(), 7);
    EXPECT_STREQ(s.narrow(),
                 "Gr\xc3\xbc\xc3\x9f"
                 "e");
    const char16_t* wide = s.widen();
    EXPECT_EQ(std::u16string(wide), u"Gr\u00fc\u00dfe");
    EXPECT_EQ(s.wideLength(), 5);
    EXPECT_EQ(s.widen(), wide);  // made once

    CodePageString none(static_cast<const char*>(nullptr), CodePageString::kUtf8);
    EXPECT_STREQ(none.narrow(), "");
    EXPECT_EQ(std::u16string(none.widen()), u"");
    CodePageString other("abc", 1252);
    EXPECT_EQ(std::u16string(other.widen()), u"");
}

}  // namespace
