#include "toolkit/GraphAxis.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/FormatDuration.h"
#include "engine/FormatNumber.h"
#include "platform/drawing/DeviceContext.h"

namespace vuna {

namespace {

struct TimeStep {
    double above;
    double step;
};

// Microseconds: the first row whose bound the range exceeds gives the step.
constexpr TimeStep kTimeSteps[] = {
    {315'360'000'000'000.0, 43'200'000'000'000.0},  // 3650 days: 500 days
    {31'536'000'000'000.0, 4'320'000'000'000.0},    // 365 days: 50 days
    {5'184'000'000'000.0, 864'000'000'000.0},       // 60 days: 10 days
    {2'592'000'000'000.0, 432'000'000'000.0},       // 30 days: 5 days
    {864'000'000'000.0, 43'200'000'000.0},          // 10 days: 12 hours
    {432'000'000'000.0, 14'400'000'000.0},          // 5 days: 4 hours
    {172'800'000'000.0, 7'200'000'000.0},           // 2 days: 2 hours
    {72'000'000'000.0, 3'600'000'000.0},            // 20 hours: 1 hour
    {36'000'000'000.0, 1'800'000'000.0},            // 10 hours: 30 minutes
    {3'600'000'000.0, 600'000'000.0},               // 1 hour: 10 minutes
    {600'000'000.0, 60'000'000.0},                  // 10 minutes: 1 minute
    {120'000'000.0, 30'000'000.0},                  // 2 minutes: 30 seconds
    {60'000'000.0, 10'000'000.0},                   // 1 minute: 10 seconds
    {10'000'000.0, 1'000'000.0},                    // 10 seconds: 1 second
    {5'000'000.0, 500'000.0},
    {2'000'000.0, 250'000.0},
    {1'000'000.0, 100'000.0},
    {100'000.0, 10'000.0},
    {10'000.0, 1'000.0},
    {1'000.0, 100.0},
    {100.0, 10.0},
};

// More ticks than any plot has pixels; reached only by time ranges far beyond 64-bit
// microseconds, where the table's largest step no longer keeps the count small.
constexpr std::size_t kMaxTicks = 10'000;

struct Suffix {
    std::size_t zeros;
    char16_t letter;
};
constexpr Suffix kSuffixes[] = {{12, u'T'}, {9, u'G'}, {6, u'M'}, {3, u'K'}};

std::optional<int32_t> ToPixel(double value) {
    if (std::isnan(value)) return std::nullopt;
    const double limited = std::clamp(value, -double(kGraphPixelLimit), double(kGraphPixelLimit));
    return static_cast<int32_t>(limited);
}

// Truncated toward zero, held at the 64-bit range.
std::int64_t ToMicroseconds(double value) {
    if (!(value > -9.2e18)) return std::numeric_limits<std::int64_t>::min();
    if (!(value < 9.2e18)) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(value);
}

}  // namespace

double ChooseTickStep(double range, bool wholeNumbers, bool isTime) {
    if (range < 0) return 1;
    if (!std::isfinite(range)) return 0;
    if (isTime) {
        for (const TimeStep& row : kTimeSteps) {
            if (range > row.above) return row.step;
        }
        return 1;
    }
    if (range == 0) return wholeNumbers ? 1 : 0;
    // Ten times the largest power of ten would be infinite, which no division brings back.
    double p = 1;
    while (p < range && p < std::numeric_limits<double>::max() / 10) p *= 10;
    while (p > range) p /= 10;
    const double r = range / p;
    double step = r <= 2 ? p * 0.1 : r < 5 ? p * 0.2 : p;
    if (wholeNumbers) step = std::max(step, 1.0);
    return step;
}

std::u16string AbbreviateNumber(std::u16string_view text) {
    std::size_t zeros = 0;
    while (zeros + 1 < text.size() && text[text.size() - 1 - zeros] == u'0') ++zeros;
    for (const Suffix& s : kSuffixes) {
        if (zeros >= s.zeros) {
            std::u16string out(text.substr(0, text.size() - s.zeros));
            out += s.letter;
            return out;
        }
    }
    return std::u16string(text);
}

double GraphAxis::ApplyMargins(double lowFraction, double highFraction) {
    const double d = dataMax - dataMin;
    viewMax = dataMax + d * highFraction;
    viewMin = dataMin - d * lowFraction;
    return viewMax;
}

bool GraphAxis::HasScale() const {
    const double range = viewMax - viewMin;
    return std::isfinite(range) && range != 0;
}

std::optional<int32_t> GraphAxis::MapX(double value, const plat::Rect& plot) const {
    if (!HasScale() || !std::isfinite(value)) return std::nullopt;
    const double offset =
        std::floor((value - viewMin) * double(plot.right - plot.left) / (viewMax - viewMin) + 0.5);
    return ToPixel(offset + double(plot.left));
}

std::optional<int32_t> GraphAxis::MapY(double value, const plat::Rect& plot) const {
    if (!HasScale() || !std::isfinite(value)) return std::nullopt;
    return ToPixel(std::floor(double(plot.bottom) -
                              (value - viewMin) * double(plot.bottom - plot.top) / (viewMax - viewMin) +
                              0.5));
}

int32_t GraphAxis::ComputeLabels(const plat::DeviceContext& dc) {
    labels.clear();
    labelWidths.clear();
    tickValues.clear();
    labelRects.clear();
    maxLabelWidth = 0;
    if (!visible) return 0;

    const bool wholeNumbers = type == kAxisLine || type == kAxisCount;
    const double range = viewMax - viewMin;
    const double step = ChooseTickStep(range, wholeNumbers, type == kAxisTime);
    const bool showSeconds = step < 60'000'000;
    const bool showMilliseconds = step < 1'000'000;
    const bool showMicroseconds = step < 1'000;

    const auto add = [&](double labelValue, double tick) {
        std::u16string text;
        if (type == kAxisTime) {
            if (labelValue >= 0)
                FormatDuration(ToMicroseconds(labelValue), showMilliseconds, showMicroseconds, text,
                               showSeconds, true, false);
        } else if (wholeNumbers) {
            text = AbbreviateNumber(FormatNumber(labelValue / divisor, 5));
        } else {
            text = FormatNumber(labelValue / divisor, 5);
        }
        plat::Size extent;
        dc.GetTextExtentPoint32(text, &extent);
        labels.push_back(std::move(text));
        labelWidths.push_back(extent.cx);
        tickValues.push_back(tick);
        maxLabelWidth = std::max(maxLabelWidth, extent.cx);
    };

    // Without a finite range and step there is nothing to count ticks along.
    if (step > 0 && std::isfinite(step) && std::isfinite(viewMin) && std::isfinite(viewMax)) {
        if (relativeTicks) {
            for (double s = 0; s < range + step && tickValues.size() < kMaxTicks;) {
                add(s, s + viewMin);
                const double next = s + step;
                if (next == s || !std::isfinite(next)) break;
                s = next;
            }
        } else {
            double g = std::floor(viewMin / step) * step;
            const double end = viewMax + step;
            if (g <= end) {
                while (tickValues.size() < kMaxTicks) {
                    add(g, g);
                    const double next = g + step;
                    if (next == g || next > end || !std::isfinite(next)) break;
                    g = next;
                }
            }
        }
    }

    if (!title.empty()) {
        plat::Size extent;
        dc.GetTextExtentPoint32(title, &extent);
        maxLabelWidth = std::max(maxLabelWidth, extent.cx);
    }
    return maxLabelWidth;
}

void ComputeAxisRange(GraphAxis& axis, const std::vector<GraphSeries>& series, bool setMin, bool setMax,
                      bool useX, bool zeroMin) {
    double lowest = std::numeric_limits<double>::max();
    double highest = std::numeric_limits<double>::lowest();
    for (const GraphSeries& s : series) {
        for (const GraphPoint& p : s) {
            const double v = useX ? p.x : p.y;
            // Not-a-number fails both comparisons and so never becomes a bound.
            if (v < lowest) lowest = v;
            if (v > highest) highest = v;
        }
    }
    if (setMin) axis.dataMin = lowest;
    if (setMax) {
        axis.dataMax = highest;
        axis.viewMax = highest;
    }
    if (zeroMin) axis.dataMin = 0;
}

void ComputeStackedAxisRange(GraphAxis& axis, const std::vector<GraphSeries>& series, bool setMin,
                             bool setMax, bool useX, bool zeroMin, bool stacked) {
    std::size_t longest = 0;
    for (const GraphSeries& s : series) longest = std::max(longest, s.size());
    GraphSeries combined(longest);
    for (std::size_t i = 0; i < longest; ++i) {
        GraphPoint& c = combined[i];
        for (const GraphSeries& s : series) {
            if (i >= s.size()) continue;
            if (stacked) {
                c.x += s[i].x;
                c.y += s[i].y;
            } else {
                c.x = std::max(c.x, s[i].x);
                c.y = std::max(c.y, s[i].y);
            }
        }
    }
    ComputeAxisRange(axis, {combined}, setMin, setMax, useX, zeroMin);
}

}  // namespace vuna
