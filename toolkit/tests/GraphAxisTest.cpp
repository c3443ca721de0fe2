/*
 * Checks the graph axis from choosing a tick step, over making and measuring labels, to mapping
 * values to pixels and collecting data ranges. ChooseTickStep turns a range into a step,
 * ComputeLabels walks the view range by such a step to fill parallel lists of ticks, labels and
 * widths, and MapX and MapY place values by the same view range. The range functions fill the data
 * bounds that ApplyMargins then turns into the view. Many cases feed infinities, non-numbers and
 * empty or overflowing ranges, which must end in a bounded number of ticks or in no coordinate.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ToolkitTestSupport.h"
#include "orvik/TextConvert.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/Surface.h"
#include "toolkit/GraphAxis.h"

namespace vuna::test {
namespace {

// Time values on an axis are microseconds: 60 * 1,000,000 for a minute.
constexpr double kMinute = 60'000'000;
constexpr double kSecond = 1'000'000;

// A memory context with the manager's default font, to measure labels in.
class AxisTest : public AppearanceTest {
protected:
    void SetUp() override {
        // The base set-up comes first, then Initialize: before it the default font is null and
        // could not be dereferenced below.
        AppearanceTest::SetUp();
        Manager().Initialize(nullptr, 96);
        m_dc.SelectObject(*Manager().GetDefaultFont());
    }
    plat::DeviceContext& Dc() { return m_dc; }

    GraphAxis Axis(double min, double max, int32_t type, bool relative = false) {
        GraphAxis axis;
        axis.type = type;
        axis.viewMin = min;
        axis.viewMax = max;
        axis.relativeTicks = relative;
        return axis;
    }

private:
    // Declared before m_dc, which is built on it. 8 x 8 pixels are enough because text is only
    // measured here, not drawn.
    plat::Surface m_surface{plat::Size{8, 8}};
    plat::DeviceContext m_dc{m_surface};
};

std::vector<std::string> Texts(const std::vector<std::u16string>& labels) {
    std::vector<std::string> out;
    for (const std::u16string& l : labels) out.push_back(Orvik::toUtf8(l));
    return out;
}

TEST_F(AxisTest, StepsAndLabelsFollowTheRange) {
    struct Case {
        const char* what;
        double min, max;
        int32_t type;
        bool relative;
        double step;
        std::vector<std::string> labels;
        std::vector<double> ticks;  // empty: the label values themselves
    };
    // Ticks begin at or below the minimum and may run one step past the maximum: 23..77 by 10
    // gives 20 to 80, and 0..7 by 1 ends at 8. A reversed range has no ticks although its step is
    // 1, and a range of 0 has ticks only where the step is not 0. Relative labels count from the
    // minimum while the tick values keep the true position, 1010 under the label 10.
    const Case cases[] = {
        {"0..7", 0, 7, kAxisNumber, false, 1, {"0", "1", "2", "3", "4", "5", "6", "7", "8"}, {}},
        {"0..50", 0, 50, kAxisNumber, false, 10, {"0", "10", "20", "30", "40", "50", "60"}, {}},
        {"negative range", 5, 3, kAxisNumber, false, 1, {}, {}},
        {"plain range of 0", 3, 3, kAxisNumber, false, 0, {}, {}},
        {"whole-number range of 0", 3, 3, kAxisLine, false, 1, {"3", "4"}, {}},
        {"time range of 0", 7, 7, kAxisTime, false, 1, {"7", "8"}, {}},
        {"off the origin", 23, 77, kAxisNumber, false, 10, {"20", "30", "40", "50", "60", "70", "80"}, {}},
        {"90 minutes",
         0,
         90 * kMinute,
         kAxisTime,
         false,
         10 * kMinute,
         {"0", "10", "20", "30", "40", "50", "1:00", "1:10", "1:20", "1:30", "1:40"},
         {}},
        {"1.5 s",
         0,
         1.5 * kSecond,
         kAxisTime,
         false,
         100'000,
         {"0", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1.000", "1.100", "1.200",
          "1.300", "1.400", "1.500", "1.600"},
         {}},
        {"relative 1000..1050",
         1000,
         1050,
         kAxisNumber,
         true,
         10,
         {"0", "10", "20", "30", "40", "50"},
         {1000, 1010, 1020, 1030, 1040, 1050}},
    };
    for (const Case& c : cases) {
        GraphAxis axis = Axis(c.min, c.max, c.type, c.relative);
        const bool whole = c.type == kAxisLine || c.type == kAxisCount;
        EXPECT_EQ(ChooseTickStep(c.max - c.min, whole, c.type == kAxisTime), c.step) << c.what;
        axis.ComputeLabels(Dc());
        EXPECT_EQ(Texts(axis.labels), c.labels) << c.what;
        if (!c.ticks.empty()) {
            EXPECT_EQ(axis.tickValues, c.ticks) << c.what;
        }
        EXPECT_EQ(axis.labelWidths.size(), axis.labels.size()) << c.what;
    }
}

// p is the largest power of ten not above the range and r the range divided by p. The step is p /
// 10 for r = 1.5 and p / 5 for r = 3; the test before this has p itself for r = 5 and r = 7.
TEST_F(AxisTest, FractionalStepsAccumulateWithoutExtraTicks) {
    struct Case {
        double max;
        double step;
        const char* second;
        const char* last;
        size_t count;
    };
    // 0..15: p = 10, r = 1.5; 0..0.3: p = 0.1, r = 3.
    const Case cases[] = {
        {15, 1, "1", "16", 17}, {0.3, 0.02, "0.02", "0.32", 17}, {3, 0.2, "0.2", "3.2", 17}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ChooseTickStep(c.max, false, false), c.step) << c.max;
        GraphAxis axis = Axis(0, c.max, kAxisNumber);
        axis.ComputeLabels(Dc());
        ASSERT_GE(axis.labels.size(), 2u) << c.max;
        EXPECT_EQ(Orvik::toUtf8(axis.labels[1]), c.second) << c.max;
        // The last tick may lie one step past the range, never more.
        EXPECT_LE(axis.tickValues.back(), c.max + c.step * 1.0001) << c.max;
        // Adding 0.02 again and again gathers rounding error, so the tick just past the maximum
        // may or may not appear: 0..0.3 has 16 ticks up to 0.3 and at most one more. Both counts
        // are accepted.
        EXPECT_GE(axis.labels.size(), c.count - 1) << c.max;
        EXPECT_LE(axis.labels.size(), c.count) << c.max;
    }
}

// A range equal to a bound still belongs to the finer row: one hour steps by a minute, one hour
// plus a microsecond by ten minutes. The added 1 is not lost even at 3.15e14, since doubles hold
// whole numbers exactly up to about 9e15.
TEST(ChooseTickStep, TimeTableBoundsAreExclusive) {
    struct Case {
        double range;
        double step;
    };
    const Case cases[] = {
        {315'360'000'000'000.0 + 1, 43'200'000'000'000.0},  // past 3650 days: 500 days
        {315'360'000'000'000.0, 4'320'000'000'000.0},
        {36'000'000'000.0 + 1, 1'800'000'000.0},
        {3'600'000'000.0, 60'000'000.0},  // exactly an hour: the one-minute row
        {3'600'000'000.0 + 1, 600'000'000.0},
        {2'000'000.0 + 1, 250'000.0},
        {101, 10},
        {100, 1},
        {0, 1},
        {-5, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseTickStep(c.range, false, true), c.step) << c.range;
        EXPECT_EQ(ChooseTickStep(c.range, true, true), c.step) << c.range;  // whole numbers do not matter
    }
    // Whole numbers never step below 1; ranges that are not finite have no step.
    EXPECT_EQ(ChooseTickStep(0.5, true, false), 1);
    // A result of 0 means there is no step, and a caller has to stop on it rather than add it up.
    EXPECT_EQ(ChooseTickStep(std::numeric_limits<double>::infinity(), true, false), 0);
    EXPECT_DOUBLE_EQ(ChooseTickStep(1.1e308, false, false), 1e307);  // the power of ten stays finite
    EXPECT_EQ(ChooseTickStep(std::numeric_limits<double>::quiet_NaN(), false, true), 0);
}

TEST_F(AxisTest, AbbreviatedAndCountLabels) {
    struct Case {
        const char16_t* text;
        const char16_t* shortened;
    };
    // Each suffix stands for full groups of three trailing zeros: 2500000 has five zeros, which
    // makes one group and K, while 3000000 has six and takes M. Texts with fewer than three stay
    // as they are, the empty one included.
    const Case cases[] = {
        {u"1000", u"1K"},
        {u"2500000", u"2500K"},
        {u"3000000", u"3M"},
        {u"10", u"10"},
        {u"0", u"0"},
        {u"1000000000000", u"1T"},
        {u"5000000000", u"5G"},
        {u"-1000", u"-1K"},
        {u"100", u"100"},
        {u"0.5", u"0.5"},
        {u"", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(AbbreviateNumber(c.text), c.shortened) << Orvik::toUtf8(c.text);

    GraphAxis count = Axis(0, 2'000'000, kAxisCount);
    EXPECT_EQ(ChooseTickStep(2'000'000, true, false), 100'000);
    count.ComputeLabels(Dc());
    const std::vector<std::string> expected = {
        "0",     "100K",  "200K",  "300K",  "400K",  "500K",  "600K",  "700K",  "800K",  "900K", "1M",
        "1100K", "1200K", "1300K", "1400K", "1500K", "1600K", "1700K", "1800K", "1900K", "2M",   "2100K"};
    EXPECT_EQ(Texts(count.labels), expected);

    GraphAxis divided = Axis(0, 50, kAxisNumber);
    // The step is chosen before dividing: 0..50 gives 10, and the tick at 10 is then written as 10
    // / 4 = 2.5.
    divided.divisor = 4;
    divided.ComputeLabels(Dc());
    EXPECT_EQ(Texts(divided.labels), (std::vector<std::string>{"0", "2.5", "5", "7.5", "10", "12.5", "15"}));
}

TEST_F(AxisTest, WidthsAreMeasuredAndTheTitleWidensTheColumn) {
    GraphAxis axis = Axis(0, 1000, kAxisNumber);
    // ComputeLabels returns the width the column needs: that of the widest label here, and that of
    // the title below, where the title is wider.
    EXPECT_EQ(axis.ComputeLabels(Dc()), axis.maxLabelWidth);
    ASSERT_FALSE(axis.labelWidths.empty());
    // "1000" and "1100" are the widest labels.
    EXPECT_GT(axis.labelWidths.back(), axis.labelWidths.front());
    EXPECT_EQ(axis.maxLabelWidth, *std::max_element(axis.labelWidths.begin(), axis.labelWidths.end()));

    axis.title = u"A title much wider than the labels";
    plat::Size title;
    Dc().GetTextExtentPoint32(axis.title, &title);
    EXPECT_EQ(axis.ComputeLabels(Dc()), title.cx);

    // A hidden axis has no ticks (the layout leaves its builder's labels alone by not asking).
    axis.visible = false;
    EXPECT_EQ(axis.ComputeLabels(Dc()), 0);
    EXPECT_TRUE(axis.labels.empty());
    EXPECT_TRUE(axis.tickValues.empty());
}

TEST_F(AxisTest, RangesWithoutAScaleMapNothingAndEndTheirTicks) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double lowest = std::numeric_limits<double>::lowest();
    const double largest = std::numeric_limits<double>::max();
    struct Case {
        const char* what;
        double min, max;
        int32_t type;
        bool relative;
    };
    // The bounds of the fourth case are those an axis has when no point was seen. From lowest to
    // largest the difference overflows to infinity, and 1e20 + 10 rounds back to 1e20 because
    // neighbouring doubles there are 16384 apart.
    const Case cases[] = {
        {"zero", 4, 4, kAxisLine, false},
        {"infinite", 0, inf, kAxisNumber, false},
        {"not a number", nan, 1, kAxisTime, false},
        {"no points", largest, lowest, kAxisCount, false},
        {"widest doubles", lowest, largest, kAxisTime, true},
        // a step of 1 vanishes against 1e20: production ends instead of looping
        {"step below the resolution", 1e20, 1e20 + 10, kAxisLine, false},
        {"huge time range", 0, 1e300, kAxisTime, false},
        {"near the largest double", -1e308, 1e308 / 10, kAxisNumber, false},
        {"huge relative time range", 0, 1e300, kAxisTime, true},
    };
    const plat::Rect plot{10, 10, 110, 60};
    for (const Case& c : cases) {
        GraphAxis axis = Axis(c.min, c.max, c.type, c.relative);
        axis.ComputeLabels(Dc());
        // A range of 1e300 with a step from the time table would need more ticks than any memory
        // holds, so production has to stop at a fixed number.
        EXPECT_LE(axis.tickValues.size(), 10'000u) << c.what;
        if (!axis.HasScale()) {
            EXPECT_FALSE(axis.MapX(c.min, plot)) << c.what;
            EXPECT_FALSE(axis.MapY(0, plot)) << c.what;
        }
    }

    // With a scale, values far outside stay within the pixel limit; non-numbers have no place.
    GraphAxis axis = Axis(0, 10, kAxisNumber);
    // The plot is 100 wide and 50 high: 10 + 5 / 10 * 100 = 60 and, since y grows downwards, 60 -
    // 5 / 10 * 50 = 35.
    EXPECT_EQ(axis.MapX(5, plot), 60);
    EXPECT_EQ(axis.MapY(5, plot), 35);
    EXPECT_EQ(axis.MapX(0, plot), 10);
    EXPECT_EQ(axis.MapY(10, plot), 10);
    EXPECT_EQ(axis.MapY(1e300, plot), -kGraphPixelLimit);
    EXPECT_EQ(axis.MapX(-largest, plot), -kGraphPixelLimit);
    EXPECT_EQ(axis.MapX(inf, plot), std::nullopt);
    EXPECT_EQ(axis.MapY(nan, plot), std::nullopt);
    // A plot without height cannot make infinity times zero a coordinate.
    const GraphAxis wide = Axis(-1e308, 0, kAxisNumber);
    // largest minus -1e308 overflows to infinity, and infinity times the plot's height of 0 is a
    // non-number.
    EXPECT_EQ(wide.MapY(largest, plat::Rect{0, 5, 10, 5}), std::nullopt);
}

TEST(GraphAxisRange, MinimumAndMaximumOverTheSeries) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<GraphSeries> negative = {{{-5, -3}, {-1, -7}}, {{-2, -4}}};
    const std::vector<GraphSeries> zeros = {{{0, 0}, {0, 0}}};
    const std::vector<GraphSeries> mixed = {{{1, 2}, {nan, nan}, {3, 8}}, {{2, -1}}};
    struct Case {
        const char* what;
        const std::vector<GraphSeries>* series;
        bool useX;
        bool zeroMin;
        double min, max;
    };
    const Case cases[] = {
        {"all negative y", &negative, false, false, -7, -3},
        {"all negative x", &negative, true, false, -5, -1},
        {"zeros", &zeros, false, false, 0, 0},
        {"not a number is no bound", &mixed, false, false, -1, 8},
        {"zero minimum", &mixed, true, true, 0, 3},
    };
    for (const Case& c : cases) {
        GraphAxis axis;
        ComputeAxisRange(axis, *c.series, true, true, c.useX, c.zeroMin);
        EXPECT_EQ(axis.dataMin, c.min) << c.what;
        EXPECT_EQ(axis.dataMax, c.max) << c.what;
        EXPECT_EQ(axis.viewMax, c.max) << c.what;
    }

    GraphAxis none;
    none.viewMin = 9;
    ComputeAxisRange(none, {}, true, true, false, false);
    // These inverted start values mark a range that no point has touched; the first real value
    // replaces both.
    EXPECT_EQ(none.dataMin, std::numeric_limits<double>::max());
    EXPECT_EQ(none.dataMax, std::numeric_limits<double>::lowest());
    EXPECT_EQ(none.viewMin, 9);  // the view minimum is the margins' business

    GraphAxis untouched;
    untouched.dataMin = 1;
    untouched.dataMax = 2;
    ComputeAxisRange(untouched, negative, false, false, false, false);
    EXPECT_EQ(untouched.dataMin, 1);
    EXPECT_EQ(untouched.dataMax, 2);
}

TEST(GraphAxisRange, StackedSumsAndLargestPerIndex) {
    const std::vector<GraphSeries> series = {{{1, 4}, {2, -1}}, {{1, 3}, {2, 5}, {3, 2}}};
    GraphAxis stacked;
    // The y sums per index are 4 + 3 = 7, -1 + 5 = 4 and 2, so the negative value lowers its
    // stack.
    ComputeStackedAxisRange(stacked, series, true, true, false, false, true);
    EXPECT_EQ(stacked.dataMin, 2);  // index 2: only the second series
    EXPECT_EQ(stacked.dataMax, 7);  // 4 + 3
    GraphAxis stackedX;
    ComputeStackedAxisRange(stackedX, series, true, true, true, false, true);
    EXPECT_EQ(stackedX.dataMax, 4);  // 2 + 2

    GraphAxis largest;
    // With the last flag off the largest value per index counts instead of the sum: 4, 5 and 2.
    ComputeStackedAxisRange(largest, series, true, true, false, false, false);
    EXPECT_EQ(largest.dataMin, 2);
    EXPECT_EQ(largest.dataMax, 5);
    GraphAxis fromZero;
    ComputeStackedAxisRange(fromZero, {{{1, -3}}}, true, true, false, false, false);
    EXPECT_EQ(fromZero.dataMax, 0);  // the pairs start at (0, 0)

    GraphAxis margins;
    margins.dataMin = 10;
    margins.dataMax = 30;
    // Margins are shares of the data range of 20: 10 - 0.05 * 20 = 9 below and 30 + 0.1 * 20 = 32
    // above. The return value is the upper end.
    EXPECT_EQ(margins.ApplyMargins(0.05, 0.1), 32);
    EXPECT_EQ(margins.viewMin, 9);
}

}  // namespace
}  // namespace vuna::test
