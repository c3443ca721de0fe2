#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Rect.h"
#include "toolkit/GraphSeries.h"

namespace plat {
class DeviceContext;
}

namespace vuna {

// Value kinds of an axis.
enum GraphAxisType : int32_t {
    kAxisNumber = 0,
    kAxisTime = 1,  // time spans in microseconds
    kAxisLine = 2,
    kAxisCount = 4,
};

// Mapped coordinates stay within this distance of the origin: far outside any screen, and far
// enough from the 32-bit limits that the drawing layer's own arithmetic on them cannot overflow.
constexpr int32_t kGraphPixelLimit = 1 << 24;

// One axis of a chart: its settings, the range that is drawn and the ticks and labels computed
// for it. The chart data holds the layout of its axes here.
struct GraphAxis {
    int32_t type = kAxisNumber;
    double dataMin = 0;
    double dataMax = 0;
    double viewMax = 0;
    double viewMin = 0;
    // Only a visible axis gets ticks; a hidden X axis lends its labels to the category names of
    // bar charts.
    bool visible = true;
    bool autoMin = true;
    bool autoMax = true;
    // Kept for the chart builders; the chart does not read it.
    bool builderFlag = true;
    // Ticks start at viewMin and the labels show the distance from it.
    bool relativeTicks = false;
    std::u16string name;
    std::u16string title;
    // Number labels show tick value / divisor.
    double divisor = 1.0;
    // Set by the query evaluation from the query; the chart does not read them.
    bool hideEmptyX = true;
    bool userChart = false;

    std::vector<std::u16string> labels;
    std::vector<int32_t> labelWidths;
    std::vector<double> tickValues;
    // Where each label is drawn; an empty rectangle for a hidden one.
    std::vector<plat::Rect> labelRects;
    int32_t maxLabelWidth = 0;

    // viewMax = dataMax + d * highFraction, viewMin = dataMin - d * lowFraction with d the data
    // range; returns viewMax.
    double ApplyMargins(double lowFraction, double highFraction);
    // Ticks, label texts and their widths in the font selected in dc; returns maxLabelWidth. A
    // hidden axis is only cleared (0): the layout asks visible axes only, so that a hidden one
    // keeps what its builder put in its lists.
    int32_t ComputeLabels(const plat::DeviceContext& dc);

    // Whether values can be placed: the view range is finite and not zero.
    bool HasScale() const;
    // The pixel of a value in the plot rectangle; none without a scale or for a value that is not
    // finite. Far-away values are held at kGraphPixelLimit.
    std::optional<int32_t> MapX(double value, const plat::Rect& plot) const;
    std::optional<int32_t> MapY(double value, const plat::Rect& plot) const;
};

// The distance between ticks for a range: a table of steps for time axes, else 1, 2 or 5 tenths
// of the largest power of ten not above the range (at least 1 for whole numbers). 0 means no
// ticks.
double ChooseTickStep(double range, bool wholeNumbers, bool isTime);

// Trailing zeros (never the first character) shortened to K, M, G or T: "2500000" -> "2500K".
std::u16string AbbreviateNumber(std::u16string_view text);

// The smallest and largest x (useX) or y over every point. Without points the minimum stays at
// the largest and the maximum at the lowest double. setMin stores dataMin, setMax dataMax and
// viewMax, zeroMin then puts dataMin at 0.
void ComputeAxisRange(GraphAxis& axis, const std::vector<GraphSeries>& series, bool setMin, bool setMax,
                      bool useX, bool zeroMin);
// The same over one pair per point index: the sums of the series that have that index when
// stacked, else the larger x and the larger y.
void ComputeStackedAxisRange(GraphAxis& axis, const std::vector<GraphSeries>& series, bool setMin,
                             bool setMax, bool useX, bool zeroMin, bool stacked);

}  // namespace vuna
