#include <gtest/gtest.h>

#include "automation/MarshalTestImpl.h"

namespace vna {
namespace {

TEST(MarshalTestImpl, NewObjectIsEmptyAndEnumIsTwo) {
    MarshalTestImpl m;
    EXPECT_EQ(m.IntRetFunction(), 0);
    EXPECT_EQ(m.UIntRetFunction(), 0u);
    EXPECT_EQ(m.Int64RetFunction(), 0);
    EXPECT_FALSE(m.BoolRetFunction());
    EXPECT_EQ(m.DoubleRetFunction(), 0.0);
    EXPECT_EQ(m.StringRetFunction(), u"");
    EXPECT_TRUE(m.StringArrayRetFunction().empty());
    EXPECT_TRUE(m.IntArrayRetFunction().empty());
    EXPECT_TRUE(m.BoolArrayRetFunction().empty());
    EXPECT_EQ(m.EnumRetFunction(), 2);
}

TEST(MarshalTestImpl, OneWayInTheOtherOut) {
    MarshalTestImpl m;
    const std::u16string astral = u"a\U0001F600\u00e9";
    m.StringInputFunction(astral.c_str());
    EXPECT_EQ(m.getStringValue(), astral);
    m.setStringValue(u"back");
    EXPECT_EQ(m.StringRetFunction(), u"back");
    m.setStringValue(nullptr);
    EXPECT_EQ(m.StringRetFunction(), u"");

    m.StringArrayInputFunction({astral, u"", u"x"});
    EXPECT_EQ(m.getStringValueArray(), (std::vector<std::u16string>{astral, u"", u"x"}));
    m.setStringValueArray({});
    EXPECT_TRUE(m.StringArrayRetFunction().empty()) << "an empty list replaces a longer one";

    m.IntArrayInputFunction({3, -1});
    m.setIntValueArray(m.getIntValueArray());
    EXPECT_EQ(m.IntArrayRetFunction(), (std::vector<int32_t>{3, -1})) << "stored into itself";
    m.BoolArrayInputFunction({1, 0, 1});
    EXPECT_EQ(m.getBoolValueArray(), (std::vector<uint8_t>{1, 0, 1}));
    m.setUIntValue(0xFFFFFFFFu);
    EXPECT_EQ(m.UIntRetFunction(), 0xFFFFFFFFu);
    m.setInt64Value(INT64_MIN);
    EXPECT_EQ(m.Int64RetFunction(), INT64_MIN);
}

}  // namespace
}  // namespace vna
