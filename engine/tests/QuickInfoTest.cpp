/*
 * Each case writes a short file, builds a QuickInfo from its path and checks what the constructor
 * found out about the encoding. A byte order mark decides at once and is skipped through
 * contentOffset; without one, line ends and the share of zero bytes tell UTF-16 from 8-bit text.
 */
#include "engine/QuickInfo.h"

#include "TestFolder.h"

using vuna::QuickInfo;

class QuickInfoTest : public TestFolder {};

TEST_F(QuickInfoTest, EncodingOfTheHead) {
    struct Case {
        const char* name;
        // Contents with zero bytes need an explicit length, or the string would end at the first
        // zero. Five zeros in ten bytes count as UTF-16, one in 27 does not.
        std::string content;
        std::int32_t offset;
        bool utf8Mark, wide;
    } cases[] = {
        {"utf16 mark",
         std::string("\xFF\xFE"
                     "a\0",
                     4),
         2, false, true},
        {"utf8 mark", "\xEF\xBB\xBFtext\n", 3, true, false},
        {"8-bit text", "plain text\nwithout zero bytes\n", 0, false, false},
        {"utf16 first line end", std::string("a\0b\0\r\0\n\0", 8), 0, false, true},
        {"utf16 by zero bytes", std::string("a\0b\0c\0d\0e\0", 10), 0, false, true},
        {"few zero bytes", std::string("abcdefghijklmnopqrstuvwxyz\0", 27), 0, false, false},
        {"empty", "", 0, false, false},
    };
    for (const Case& c : cases) {
        WriteFile(Path("f"), c.content);
        const QuickInfo q(Path("f"), {u"hh:mm:ss"});
        EXPECT_TRUE(q.read) << c.name;
        EXPECT_EQ(q.contentOffset, c.offset) << c.name;
        EXPECT_EQ(q.utf8Mark, c.utf8Mark) << c.name;
        EXPECT_EQ(q.wide, c.wide) << c.name;
        // No content holds a time, so the pattern hh:mm:ss must not match.
        EXPECT_EQ(q.patternIndex, -1) << c.name;
    }
    const QuickInfo missing(Path("missing"), {});
    // An empty file counts as read, a missing one does not; the other fields keep their defaults.
    EXPECT_FALSE(missing.read);
    EXPECT_EQ(missing.contentOffset, 0);
    EXPECT_FALSE(missing.wide);
}
