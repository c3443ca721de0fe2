#include "orvik/CharFlags.h"

#include <cctype>

#include <gtest/gtest.h>

namespace {

TEST(CharFlags, TableValues) {
    struct Case {
        int code;
        std::int32_t want;
    };
    const Case cases[] = {{0, 0x20},    {'\n', 0x10}, {'0', 0x09},  {'9', 0x09},  {'a', 0xAC8}, {'f', 0xAC8},
                          {'g', 0xAC0}, {'z', 0xAC0}, {'A', 0xD48}, {'F', 0xD48}, {'G', 0xD40}, {'Z', 0xD40},
                          {'\r', 0},    {' ', 0},     {'/', 0},     {':', 0},     {'@', 0},     {'[', 0},
                          {'`', 0},     {'{', 0},     {'_', 0},     {0x7F, 0},    {0xC4, 0},    {0xFF, 0}};
    for (const Case& c : cases) EXPECT_EQ(g_flags[c.code], c.want) << "code " << c.code;
}

// Every bit against the C locale's own classes, over the whole table.
TEST(CharFlags, BitsMatchTheCharacterClasses) {
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(c);
        const std::int32_t f = g_flags[c];
        EXPECT_EQ((f & 0x01) != 0, std::isdigit(c) != 0);
        EXPECT_EQ((f & 0x08) != 0, std::isxdigit(c) != 0);
        EXPECT_EQ((f & 0x10) != 0, c == '\n');
        EXPECT_EQ((f & 0x20) != 0, c == 0);
        EXPECT_EQ((f & 0x40) != 0, std::isalpha(c) != 0);
        EXPECT_EQ((f & 0x800) != 0, std::isalpha(c) != 0);
        EXPECT_EQ((f & 0x80) != 0, std::islower(c) != 0);
        EXPECT_EQ((f & 0x200) != 0, std::islower(c) != 0);
        EXPECT_EQ((f & 0x100) != 0, std::isupper(c) != 0);
        EXPECT_EQ((f & 0x400) != 0, std::isupper(c) != 0);
        EXPECT_EQ(f & ~0xFF9, 0);
    }
}

}  // namespace
