/*
 * Streams values into TraceLineBuilder and checks the UTF-16 text and the storage behind it. Short
 * lines stay in the builder's own 512 bytes, longer ones move to the heap without losing text or
 * the closing zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "vncsappc/TraceLineBuilder.h"

using vncsappc::TraceLineBuilder;

TEST(TraceLineTest, NumbersHaveTheirFixedForms) {
    struct DoubleCase {
        double value;
        const char* text;
    };
    // Doubles are rounded to five decimals and lose trailing zeros: 0.000005 rounds up to 0.00001,
    // while 1.000001 gives 1. A negative value that rounds to zero also loses its sign.
    const DoubleCase doubles[] = {{2.5, "2.5"},
                                  {3.0, "3"},
                                  {-0.0, "0"},
                                  {0.125, "0.125"},
                                  {1.000001, "1"},
                                  {-0.000001, "0"},
                                  {100.0, "100"},
                                  {-2.25, "-2.25"},
                                  {0.000005, "0.00001"},
                                  {1e20, "100000000000000000000"},
                                  {std::numeric_limits<double>::quiet_NaN(), "nan"},
                                  {-std::numeric_limits<double>::infinity(), "-inf"}};
    for (const DoubleCase& c : doubles) {
        TraceLineBuilder line;
        line << c.value;
        // Narrowing each UTF-16 unit to a char loses nothing here, since the expected texts are
        // ASCII.
        std::string ascii(line.view().begin(), line.view().end());
        EXPECT_EQ(ascii, c.text) << c.value;
    }
    // The largest double has all its digits.
    TraceLineBuilder largest;
    largest << std::numeric_limits<double>::max();
    EXPECT_EQ(largest.view().size(), 309u);

    TraceLineBuilder line;
    // Pointers take sixteen upper-case hex digits with leading zeros, null included.
    line << std::numeric_limits<int32_t>::min() << u" " << std::numeric_limits<uint32_t>::max() << u" "
         << std::numeric_limits<int64_t>::min() << u" " << reinterpret_cast<const void*>(uintptr_t{0xAB12})
         << u" " << static_cast<const void*>(nullptr);
    EXPECT_EQ(line.view(), u"-2147483648 4294967295 -9223372036854775808 000000000000AB12 0000000000000000");
}

TEST(TraceLineTest, LongLinesMoveToTheHeapAndStayWhole) {
    TraceLineBuilder line;
    const std::u16string chunk(100, u'a');
    // 200 units are 400 bytes, so with the closing zero they still fit in 512.
    line << chunk << chunk;
    EXPECT_FALSE(line.onHeap());
    EXPECT_EQ(line.capacityBytes(), 512u);
    line << chunk;  // 600 bytes
    EXPECT_TRUE(line.onHeap());
    EXPECT_GE(line.capacityBytes(), 1024u);
    EXPECT_EQ(line.view(), std::u16string(300, u'a'));
    EXPECT_EQ(line.text()[300], 0);

    const std::u16string big(5000, u'b');
    line << big;
    EXPECT_EQ(line.lengthBytes(), 2u * 5300);
    // 5301 units are the 5300 of text and the closing zero.
    EXPECT_GE(line.capacityBytes(), 2u * 5301);
    EXPECT_EQ(line.view().substr(300), big);
    EXPECT_EQ(line.text()[5300], 0);
}
