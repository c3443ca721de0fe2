/*
 * Pins down the byte form of each field type in CommandStream and how its buffer behaves. Writes
 * are compared with literal bytes and then read back in the same order, since the stream stores no
 * type marks. The failure cases show that a read that does not fit sets a flag, empties its target
 * and leaves the read position where it was, which is what lets a caller try again later. The last
 * tests fix the read limit, the growth steps and the way consume drops bytes already read.
 */
#include "orvik/CommandStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Orvik::CommandStream;

namespace {

std::vector<unsigned char> bytesOf(const CommandStream& s) {
    return std::vector<unsigned char>(s.data(), s.data() + s.getSize());
}

// The stream comes back with its read position at 0, ready for the operators that read.
CommandStream streamOf(const std::vector<unsigned char>& bytes) {
    CommandStream s;
    s.write(bytes.data(), bytes.size());
    return s;
}

}  // namespace

TEST(CommandStream, EachFieldTypeHasItsWireForm) {
    // Integers are stored lowest byte first. Text is UTF-8 closed by a zero byte, without a count,
    // while lists and byte arrays start with a 32-bit count.
    const struct {
        const char* what;
        std::function<void(CommandStream&)> write;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"bool", [](CommandStream& s) { s << true << false; }, {1, 0}},
        {"8-bit", [](CommandStream& s) { s << std::uint8_t{0xAB}; }, {0xAB}},
        {"32-bit", [](CommandStream& s) { s << std::uint32_t{0x01020304}; }, {4, 3, 2, 1}},
        {"signed 32-bit", [](CommandStream& s) { s << std::int32_t{-2}; }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"64-bit",
         [](CommandStream& s) { s << std::uint64_t{0x0102030405060708}; },
         {8, 7, 6, 5, 4, 3, 2, 1}},
        {"text", [](CommandStream& s) { s << std::u16string(u"h\u00e9"); }, {'h', 0xC3, 0xA9, 0}},
        {"empty text", [](CommandStream& s) { s << std::u16string(); }, {0}},
        {"text with an embedded zero ends there",
         [](CommandStream& s) { s << std::u16string(u"a\0b", 3); },
         {'a', 0}},
        {"list of texts",
         [](CommandStream& s) {
             // Count 2, then "a" with its zero, then the second text, which is nothing but its
             // zero.
             s << std::vector<std::u16string>{u"a", u""};
         },
         {2, 0, 0, 0, 'a', 0, 0}},
        {"byte array",
         [](CommandStream& s) {
             s << std::vector<unsigned char>{9, 8};
         },
         {2, 0, 0, 0, 9, 8}},
        {"four values",
         [](CommandStream& s) {
             // A fixed-size array writes no count: four values give 16 bytes.
             s << std::array<std::uint32_t, 4>{1, 2, 3, 4};
         },
         {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        CommandStream s;
        c.write(s);
        EXPECT_EQ(bytesOf(s), c.bytes) << c.what;
    }
}

TEST(CommandStream, ReadsBackWhatWasWritten) {
    CommandStream s;
    const std::u16string text = u"Gr\u00fc\u00dfe \U0001F600";
    // 1ull << 40 does not fit in 32 bits, and the last character of the text is a surrogate pair,
    // so a shortened value or a split pair would show.
    s << true << std::uint8_t{7} << std::int32_t{-5} << std::uint64_t{1ull << 40} << text
      << std::vector<std::u16string>{u"x", u"yz"} << std::vector<unsigned char>{1, 2, 3};
    bool b = false;
    std::uint8_t u8 = 0;
    std::int32_t i32 = 0;
    std::uint64_t u64 = 0;
    std::u16string t;
    std::vector<std::u16string> list;
    std::vector<unsigned char> bytes;
    // Must name the types in the order they were written; a different type would take the wrong
    // number of bytes and shift the rest.
    s >> b >> u8 >> i32 >> u64 >> t >> list >> bytes;
    EXPECT_FALSE(s.readFailed());
    EXPECT_TRUE(b);
    EXPECT_EQ(u8, 7);
    EXPECT_EQ(i32, -5);
    EXPECT_EQ(u64, 1ull << 40);
    EXPECT_EQ(t, text);
    EXPECT_EQ(list, (std::vector<std::u16string>{u"x", u"yz"}));
    EXPECT_EQ(bytes, (std::vector<unsigned char>{1, 2, 3}));
    // Nothing left over means that each read took exactly the bytes its write had produced.
    EXPECT_EQ(s.remaining(), 0u);
}

// Bytes from a peer: what does not fit is refused without consuming or allocating for it.
TEST(CommandStream, ReadsThatDoNotFitFailAndConsumeNothing) {
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
        std::function<void(CommandStream&)> read;
    } cases[] = {
        {"32-bit cut short",
         {1, 2, 3},
         [](CommandStream& s) {
             // Starts at 9 so that the check can tell a target set to 0 from one left untouched.
             std::uint32_t v = 9;
             s >> v;
             EXPECT_EQ(v, 0u);
         }},
        {"64-bit cut short",
         {1, 2, 3, 4, 5, 6, 7},
         [](CommandStream& s) {
             std::uint64_t v = 9;
             s >> v;
             EXPECT_EQ(v, 0u);
         }},
        {"text without its zero byte",
         {'a', 'b'},
         [](CommandStream& s) {
             std::u16string t = u"old";
             s >> t;
             EXPECT_EQ(t, u"");
         }},
        {"list count beyond the bytes",
         {0xFF, 0xFF, 0xFF, 0xFF, 0},
         [](CommandStream& s) {
             // The count claims 4294967295 texts while one byte follows, so it has to be refused
             // before room is made for them.
             std::vector<std::u16string> l;
             s >> l;
             EXPECT_TRUE(l.empty());
         }},
        {"list whose last text is cut",
         {2, 0, 0, 0, 'a', 0, 'b'},
         [](CommandStream& s) {
             // The first text reads well and the second lacks its zero. The whole list is given
             // up, and the position goes back over the count and the first text.
             std::vector<std::u16string> l;
             s >> l;
             EXPECT_TRUE(l.empty());
         }},
        {"byte count beyond the bytes",
         {0, 0, 0, 0x80, 1, 2},
         [](CommandStream& s) {
             // The count is 0x80000000, lowest byte first, with two bytes behind it.
             std::vector<unsigned char> b;
             s >> b;
             EXPECT_TRUE(b.empty());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CommandStream s = streamOf(c.bytes);
        c.read(s);
        EXPECT_TRUE(s.readFailed());
        EXPECT_EQ(s.getReadPosition(), 0u);
    }
}

TEST(CommandStream, ReadLimitEndsReadsBeforeTheSize) {
    CommandStream s = streamOf({'a', 'b', 0, 5, 0, 0, 0});
    // Hides the bytes from index 2 on. The zero that ends "ab" is at index 2, so the text looks
    // unfinished although the stream holds it.
    s.setReadLimit(2);
    std::u16string t;
    s >> t;
    EXPECT_TRUE(s.readFailed()) << "the zero byte lies past the limit";
    // The failed read consumed nothing, so once flag and limit are reset the same text is read
    // from its start.
    s.clearReadFailed();
    s.resetReadLimit();
    std::uint32_t v = 0;
    s >> t >> v;
    EXPECT_FALSE(s.readFailed());
    EXPECT_EQ(t, u"ab");
    EXPECT_EQ(v, 5u);
}

TEST(CommandStream, GrowsToAtLeast128ThenDoubles) {
    CommandStream s;
    EXPECT_EQ(s.getCapacity(), 0u);
    s << std::uint32_t{1};
    EXPECT_EQ(s.getCapacity(), 128u);
    // 4 + 200 = 204 bytes exceed 128, and one doubling to 256 is enough.
    const std::vector<unsigned char> block(200, 1);
    s.write(block.data(), block.size());
    EXPECT_EQ(s.getCapacity(), 256u);
    CommandStream big;
    const std::vector<unsigned char> large(300, 2);
    // A first write above 128 bytes gets exactly the size it needs.
    big.write(large.data(), large.size());
    EXPECT_EQ(big.getCapacity(), 300u);
}

TEST(CommandStream, ConsumeKeepsTheUnreadBytesAtTheFront) {
    CommandStream s = streamOf({1, 2, 3, 4, 5});
    s.setReadPosition(2);
    s.consume();
    EXPECT_EQ(bytesOf(s), (std::vector<unsigned char>{3, 4, 5}));
    EXPECT_EQ(s.getReadPosition(), 0u);
    // With the position at the end nothing is unread, and consume leaves the stream empty.
    s.setReadPosition(3);
    s.consume();
    EXPECT_EQ(s.getSize(), 0u);
}
