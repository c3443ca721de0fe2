#include "orvik/Format.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "orvik/TextConvert.h"

using Orvik::format;

namespace {

std::string u8(const std::u16string& s) { return Orvik::toUtf8(s); }

TEST(Format, PrintfConversionsInWideFormats) {
    struct Case {
        std::u16string got;
        const char* want;
    };
    const char16_t wideText[] = u"w\u00fcrde";
    const Case cases[] = {
        {format(u"%d|%5d|%-5d|%05d|%+d", 42, 42, 42, 42, 42), "42|   42|42   |00042|+42"},
        {format(u"%x %X %08x %#x %o", 255, 255, 0xbeefu, 255, 8), "ff FF 0000beef 0xff 10"},
        {format(u"%x %llx %I64d %lld", -1, -1LL, INT64_MIN, 1234567890123LL),
         "ffffffff ffffffffffffffff -9223372036854775808 1234567890123"},
        {format(u"%u %hd %hhu", -1, 70000, 257), "4294967295 4464 1"},
        {format(u"%s|%S|%hs|%ls", wideText, "narrow", std::string("std"), std::u16string(u"u16")),
         "w\u00fcrde|narrow|std|u16"},
        {format(u"[%6s][%-6s][%.2s]", u"ab", u"ab", u"abcdef"), "[    ab][ab    ][ab]"},
        {format(u"%c%c%C", u'\u00e4', u'b', 'c'), "\u00e4bc"},
        {format(u"%g %.3f %e %5.1f", 0.5, 3.14159, 12345.0, 2.25), "0.5 3.142 1.234500e+04   2.2"},
        {format(u"%*d|%-*d|%.*s", 4, 7, 3, 7, 2, u"xyz"), "   7|7  |xy"},
        {format(u"100%% %s", static_cast<const char16_t*>(nullptr)), "100% (null)"},
        {format(u"%d %s", 1), "1 %s"},     // a conversion without argument stays as written
        {format(u"%d", u"text"), "text"},  // a mismatched argument prints itself
        {format(u"%s %s %s", 12, 2.5, true), "12 2.5 1"},
        {format(u"end %"), "end %"},
    };
    for (const Case& c : cases) EXPECT_EQ(u8(c.got), c.want);
}

TEST(Format, NarrowFormatConvertsWideArguments) {
    EXPECT_EQ(format("%s-%S-%ls", "a", u"\u00df", std::u16string(u"\U0001F600")), "a-\u00df-\U0001F600");
}

TEST(Format, LogPrefixAndStopwatchTexts) {
    EXPECT_EQ(u8(format(u"%02d.%02d.%04d %02d:%02d:%02d.%03d [%08X] : ", 5, 3, 2026, 7, 8, 9, 12, 0x1a2bu)),
              "05.03.2026 07:08:09.012 [00001A2B] : ");
    EXPECT_EQ(u8(format(u"Stopwatch getLapTime <%s>: %g ms\n", u"load", 12.5)),
              "Stopwatch getLapTime <load>: 12.5 ms\n");
}

TEST(Format, LongOutputIsWhole) {
    const std::u16string big(20000, u'x');
    const std::u16string out = format(u"<%s>", big);
    ASSERT_EQ(out.size(), 20002u);
    EXPECT_EQ(out.substr(1, 20000), big);
    EXPECT_EQ(format(u"%30000d", 1).size(), 30000u);
}

TEST(TextConvert, RoundTripAndReplacement) {
    const std::u16string text = u"a\u00fc\u20ac\U0001F600z";
    const std::string bytes = Orvik::toUtf8(text);
    EXPECT_EQ(bytes, "a\xc3\xbc\xe2\x82\xac\xf0\x9f\x98\x80z");
    EXPECT_EQ(Orvik::fromUtf8(bytes), text);

    struct Bad {
        std::string in;
        std::u16string want;
    };
    const Bad bad[] = {
        {"a\xffz", u"a\ufffdz"},                  // invalid byte
        {"\xc0\xaf", u"\ufffd\ufffd"},            // overlong form
        {"\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},  // encoded surrogate
        {"x\xe2\x82", u"x\ufffd\ufffd"},          // truncated at the end
    };
    for (const Bad& b : bad) EXPECT_EQ(Orvik::fromUtf8(b.in), b.want) << b.in;
    EXPECT_EQ(Orvik::toUtf8(std::u16string(1, u'\xd800') + u"x"), "\xef\xbf\xbdx");  // lone surrogate
}

}  // namespace

namespace {

TEST(TextConvert, ValidityMatchesTheDecoder) {
    for (const std::string& s :
         {std::string("plain"), std::string("\xc3\xa9\xf0\x9f\x98\x80"), std::string("\xc0\xaf"),
          std::string("\xed\xa0\x80"), std::string("x\xe2\x82"), std::string("\xff")}) {
        const bool valid = Orvik::isValidUtf8(s);
        EXPECT_EQ(valid, Orvik::fromUtf8(s).find(u'\ufffd') == std::u16string::npos) << s;
    }
    std::u16string out;
    Orvik::appendCodePoint(out, U'\U0001F600');
    Orvik::appendCodePoint(out, 0x110000);
    EXPECT_EQ(out, u"\U0001F600\ufffd");
}

// U+1F600 as its two surrogate halves, each written as a three-byte sequence of its own.
const std::string kSplitPair = "\xED\xA0\xBD\xED\xB8\x80";
const std::string kHigh = "\xED\xA0\xBD";
const std::string kLow = "\xED\xB8\x80";
const std::u16string kThreeBad = u"\uFFFD\uFFFD\uFFFD";  // one replacement per byte of a bad sequence

TEST(TextConvert, SavedTextReadsSplitSurrogatePairs) {
    struct Case {
        std::string bytes;
        std::u16string strict;  // fromUtf8
        std::u16string saved;   // fromSavedUtf8
    };
    const Case cases[] = {
        {"a" + kSplitPair + "b", u"a" + kThreeBad + kThreeBad + u"b", u"a\U0001F600b"},
        {kSplitPair + kSplitPair, kThreeBad + kThreeBad + kThreeBad + kThreeBad, u"\U0001F600\U0001F600"},
        {"\xF0\x9F\x98\x80", u"\U0001F600", u"\U0001F600"},
        {"\xC3\xA9\xE2\x82\xAC", u"\u00E9\u20AC", u"\u00E9\u20AC"},
        // Halves that do not make a pair stay malformed.
        {kHigh + "x", kThreeBad + u"x", kThreeBad + u"x"},
        {kLow + "x", kThreeBad + u"x", kThreeBad + u"x"},
        {kLow + kHigh, kThreeBad + kThreeBad, kThreeBad + kThreeBad},
        {kHigh + kHigh + kLow, kThreeBad + kThreeBad + kThreeBad, kThreeBad + u"\U0001F600"},
        {kHigh, kThreeBad, kThreeBad},
        {kHigh + "\xED\xB8", kThreeBad + u"\uFFFD\uFFFD", kThreeBad + u"\uFFFD\uFFFD"},  // cut short
        {kHigh + "\xF0\x9F\x98\x80", kThreeBad + u"\U0001F600", kThreeBad + u"\U0001F600"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Orvik::fromUtf8(c.bytes), c.strict) << Orvik::toUtf8(c.saved);
        EXPECT_EQ(Orvik::fromSavedUtf8(c.bytes), c.saved) << Orvik::toUtf8(c.saved);
    }
    // What is read back is saved in the standard four-byte form.
    EXPECT_EQ(Orvik::toUtf8(Orvik::fromSavedUtf8(kSplitPair)), "\xF0\x9F\x98\x80");
}

}  // namespace
