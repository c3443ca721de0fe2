#include <gtest/gtest.h>

#include "orvik/ValueArray.h"

TEST(ValueArrayTest, GrowsByDoublingAndResetKeepsTheSlots) {
    ValueArray a;
    EXPECT_EQ(a.capacity(), 0u);
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(a.append(i * 0.5));
    EXPECT_EQ(a.count(), 300u);
    EXPECT_EQ(a.capacity(), 512u);  // 128, 256, 512
    for (int i = 0; i < 300; ++i) ASSERT_EQ(a[static_cast<std::uint64_t>(i)], i * 0.5);

    a.reset();
    EXPECT_EQ(a.count(), 0u);
    EXPECT_EQ(a.capacity(), 512u);
    ASSERT_TRUE(a.append(7.0));
    ASSERT_TRUE(a.appendKept());  // still holds what the second slot held before the reset
    EXPECT_EQ(a[1], 0.5);
    a.reset();
    for (int i = 0; i < 400; ++i) ASSERT_TRUE(a.appendKept());
    EXPECT_EQ(a[350], 0.0);  // slots never written are zero
}
