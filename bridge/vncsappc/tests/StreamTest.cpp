#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "vncsappc/CSStream.h"
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif
#include "vncsappc/Records.h"

using vncsappc::CSStream;

namespace {

std::vector<uint8_t> bytesOf(const CSStream& s) { return {s.buffer(), s.buffer() + s.length()}; }

template <class T>
uint64_t bitsOf(T value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    return bits;
}

// One value of each type: written, read back, compared bit for bit.
struct ValueCase {
    const char* name;
    void (*write)(CSStream&);
    bool (*readBack)(CSStream&);
    uint64_t size;
};

double nanWithPayload() {
    const uint64_t bits = 0x7FF8000000012345ull;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::u16string longText() {
    std::u16string text;
    for (int i = 0; i < 300; ++i) text += static_cast<char16_t>(u'a' + i % 26);
    return text;
}

const std::u16string kSurrogates = u"x\xD800y\U0001F600";  // a lone high half, a non-BMP character

const ValueCase kValueCases[] = {
    {"Bool", [](CSStream& s) { s.appendBool(true); }, [](CSStream& s) { return s.readByte() == 1; }, 1},
    {"IntMin", [](CSStream& s) { s.appendInt(std::numeric_limits<int32_t>::min()); },
     [](CSStream& s) { return s.readInt() == std::numeric_limits<int32_t>::min(); }, 4},
    {"IntMax", [](CSStream& s) { s.appendInt(std::numeric_limits<int32_t>::max()); },
     [](CSStream& s) { return s.readInt() == std::numeric_limits<int32_t>::max(); }, 4},
    {"UIntMax", [](CSStream& s) { s.appendUInt(0xFFFFFFFFu); },
     [](CSStream& s) { return s.readUInt() == 0xFFFFFFFFu; }, 4},
    {"LongMin", [](CSStream& s) { s.appendLong(std::numeric_limits<int64_t>::min()); },
     [](CSStream& s) { return s.readLong() == std::numeric_limits<int64_t>::min(); }, 8},
    {"ULongMax", [](CSStream& s) { s.appendULong(~0ull); },
     [](CSStream& s) { return s.readULong() == ~0ull; }, 8},
    {"UIntPtrMax", [](CSStream& s) { s.appendUIntPtr(~0ull); },
     [](CSStream& s) { return s.readULong() == ~0ull; }, 8},
    {"DoubleNaNPayload", [](CSStream& s) { s.appendDouble(nanWithPayload()); },
     [](CSStream& s) { return bitsOf(s.readDouble()) == bitsOf(nanWithPayload()); }, 8},
    {"DoubleMinusZero", [](CSStream& s) { s.appendDouble(-0.0); },
     [](CSStream& s) { return bitsOf(s.readDouble()) == bitsOf(-0.0); }, 8},
    {"StringSurrogates", [](CSStream& s) { s.appendString(kSurrogates.c_str()); },
     [](CSStream& s) { return s.readWideString() == kSurrogates; }, 2 * (5 + 1)},
    {"String300", [](CSStream& s) { s.appendString(longText().c_str()); },
     [](CSStream& s) { return s.readWideString() == longText(); }, 2 * 301},
};

}  // namespace

TEST(StreamTest, EveryValueTypeReadsBackBitForBit) {
    for (const ValueCase& c : kValueCases) {
        SCOPED_TRACE(c.name);
        CSStream s;
        c.write(s);
        EXPECT_EQ(s.length(), c.size);
        EXPECT_TRUE(c.readBack(s));
        EXPECT_EQ(s.readPosition(), c.size);
        EXPECT_FALSE(s.failed());
    }
}

// Every type cut short: zeros or an empty text, the position where it was, and the flag. Under
// ASan the bytes beyond the length are poisoned, so a read past it would be reported.
TEST(StreamTest, TruncatedValuesGiveZerosAndKeepThePosition) {
    for (const ValueCase& c : kValueCases) {
        for (uint64_t cut = 0; cut < c.size; ++cut) {
            SCOPED_TRACE(std::string(c.name) + " cut at " + std::to_string(cut));
            CSStream whole;
            c.write(whole);
            CSStream s;
            s.appendBool(false);
            s.readByte();
            s.append(whole.buffer(), cut);
            EXPECT_FALSE(c.readBack(s));
            EXPECT_EQ(s.readPosition(), 1u);
            EXPECT_TRUE(s.failed());
        }
    }
    CSStream s;
    s.appendString(u"ab");
    const uint8_t odd = 'c';
    s.append(&odd, 1);  // no terminator inside the length
    s.readWideString();
    EXPECT_EQ(s.readWideString(), u"");
    EXPECT_EQ(s.readPosition(), 6u);
    EXPECT_TRUE(s.failed());
}

#if defined(__SANITIZE_ADDRESS__)
TEST(StreamTest, BytesBeyondTheLengthArePoisoned) {
    CSStream s;
    s.appendInt(1);
    EXPECT_FALSE(__asan_address_is_poisoned(s.buffer() + 3));
    EXPECT_TRUE(__asan_address_is_poisoned(s.buffer() + 4));
    EXPECT_TRUE(__asan_address_is_poisoned(s.buffer() + 127));
    s.appendInt(2);
    EXPECT_FALSE(__asan_address_is_poisoned(s.buffer() + 7));
    EXPECT_TRUE(__asan_address_is_poisoned(s.buffer() + 8));
    s.clear();
    EXPECT_TRUE(__asan_address_is_poisoned(s.buffer()));
}
#endif

TEST(StreamTest, GrowthFollowsTheDoublingRule) {
    CSStream first;
    first.appendByte(1);
    EXPECT_EQ(first.capacity(), 128u);
    for (int i = 1; i < 128; ++i) first.appendByte(2);
    EXPECT_EQ(first.capacity(), 128u);
    first.appendByte(3);
    EXPECT_EQ(first.capacity(), 256u);

    const std::vector<uint8_t> block(1000, 7);
    CSStream big;
    big.append(block.data(), block.size());
    EXPECT_EQ(big.capacity(), 1024u);
    CSStream five;
    five.append(block.data(), 5);
    EXPECT_EQ(five.capacity(), 128u);
    CSStream three;
    three.append(block.data(), 300);
    EXPECT_EQ(three.capacity(), 512u);

    // A growth that cannot be had keeps the old buffer and its bytes, and sets the flag.
    CSStream s;
    s.appendInt(42);
    EXPECT_FALSE(s.append(block.data(), std::numeric_limits<std::size_t>::max() - 2));
    EXPECT_TRUE(s.failed());
    EXPECT_EQ(s.length(), 4u);
    EXPECT_EQ(s.capacity(), 128u);
    EXPECT_EQ(s.readInt(), 42);
}

TEST(StreamTest, TheElevenByteExampleAndANullText) {
    CSStream s;
    s.appendInt(-5);
    s.appendString(u"ab");
    s.appendBool(true);
    EXPECT_EQ(s.length(), 11u);
    EXPECT_EQ(s.readInt(), -5);
    EXPECT_EQ(s.readWideString(), u"ab");
    EXPECT_EQ(s.readByte(), 1);
    EXPECT_EQ(s.readPosition(), 11u);

    CSStream empty;
    empty.appendString(static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(bytesOf(empty), (std::vector<uint8_t>{0, 0}));
    EXPECT_EQ(empty.readWideString(), u"");
    EXPECT_EQ(empty.readPosition(), 2u);
    EXPECT_FALSE(empty.failed());
}

TEST(StreamTest, ArraysAndRecordsHaveTheirLayout) {
    CSStream texts;
    texts.appendStringArray({u"a", u""});
    EXPECT_EQ(texts.length(), 10u);
    std::vector<std::u16string> back;
    texts.readStringArray(back);
    EXPECT_EQ(back, (std::vector<std::u16string>{u"a", u""}));

    CSStream flags;
    vncsappc::Wire<std::vector<uint8_t>>::write(flags, {1, 0, 2});
    EXPECT_EQ(bytesOf(flags), (std::vector<uint8_t>{3, 0, 0, 0, 1, 0, 2}));

    CSStream ints;
    ints.appendInt32Array({1, -2});
    EXPECT_EQ(bytesOf(ints), (std::vector<uint8_t>{2, 0, 0, 0, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));

    // A graph without axes, rows or bars.
    vna::GraphData graph;
    graph.Title = u"T";
    CSStream record;
    vncsappc::Wire<vna::GraphData>::write(record, graph);
    EXPECT_EQ(bytesOf(record),
              (std::vector<uint8_t>{'T', 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    const vna::GraphData read = vncsappc::Wire<vna::GraphData>::read(record);
    EXPECT_EQ(record.readPosition(), record.length());
    EXPECT_EQ(read.Title, u"T");
    EXPECT_FALSE(read.XAxis);
    EXPECT_FALSE(read.SingleBarData);
}

// A count that the bytes left cannot hold, or below 0, is refused before anything is allocated.
TEST(StreamTest, ImpossibleCountsSetTheFlag) {
    struct CountCase {
        int32_t count;
        std::size_t following;
        bool fits;
    };
    const CountCase cases[] = {{-1, 0, false}, {3, 11, false}, {3, 12, true}, {0x7FFFFFFF, 16, false}};
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.count);
        CSStream s;
        s.appendInt(c.count);
        const std::vector<uint8_t> body(c.following, 0);
        s.append(body.data(), body.size());
        const std::vector<int32_t> values = vncsappc::Wire<std::vector<int32_t>>::read(s);
        EXPECT_EQ(s.failed(), !c.fits);
        EXPECT_EQ(values.size(), c.fits ? static_cast<std::size_t>(c.count) : 0u);
    }
    CSStream texts;
    texts.appendInt(2);
    texts.appendString(u"x");
    std::vector<std::u16string> back;
    texts.readStringArray(back);
    EXPECT_TRUE(texts.failed()) << "two texts announced, one present";
}

// A graph with everything in it reads back to the same bytes, to the last one.
TEST(StreamTest, AFullGraphRecordReadsBackWhole) {
    vna::GraphData graph;
    graph.Title = u"load";
    graph.Type = 3;
    graph.ShowValues = true;
    graph.XAxis = std::make_unique<vna::Axis>();
    graph.XAxis->Label = u"x";
    graph.XAxis->RowLabels = {u"r1", u"r2"};
    graph.YAxis = std::make_unique<vna::Axis>();
    graph.YAxis->Min = -1.5;
    graph.XYGraphData.resize(2);
    graph.XYGraphData[0].Values = {{1.0, 2.0}, {3.0, 4.0}};
    graph.XYGraphData[1].Name = u"second";
    graph.XYGraphData[1].Color = 0x00FF00;
    graph.SingleBarData = std::make_unique<vna::SingleBarRow>();
    graph.SingleBarData->Values = {{5.0, u"five", 1}};
    graph.MultiBarData.resize(2);
    graph.MultiBarData[1].Values = {0.5, 0.25};
    graph.MultiBarData[1].Name = u"m";

    CSStream s;
    vncsappc::Wire<vna::GraphData>::write(s, graph);
    const vna::GraphData back = vncsappc::Wire<vna::GraphData>::read(s);
    EXPECT_FALSE(s.failed());
    EXPECT_EQ(s.readPosition(), s.length());
    CSStream again;
    vncsappc::Wire<vna::GraphData>::write(again, back);
    EXPECT_EQ(bytesOf(again), bytesOf(s));
    ASSERT_TRUE(back.XAxis && back.YAxis && back.SingleBarData);
    EXPECT_EQ(back.XAxis->RowLabels, graph.XAxis->RowLabels);
    EXPECT_EQ(back.YAxis->Min, -1.5);
    EXPECT_EQ(back.XYGraphData[0].Values[1].Y, 4.0);
    EXPECT_EQ(back.SingleBarData->Values[0].Label, u"five");
    EXPECT_EQ(back.MultiBarData[1].Values, (std::vector<double>{0.5, 0.25}));

    // Every prefix of it is refused.
    for (uint64_t cut = 0; cut < s.length(); ++cut) {
        CSStream part;
        part.append(s.buffer(), cut);
        vncsappc::Wire<vna::GraphData>::read(part);
        ASSERT_TRUE(part.failed()) << cut;
    }
}
