#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ColorRef.h"
#include "toolkit/GraphAxis.h"
#include "toolkit/GraphSeries.h"

namespace vuna {

enum GraphKind : int32_t {
    kGraphNone = 0,
    XYDiagram = 1,
    Columns = 2,
    MultiBars = 3,
    SplitBars = 4,
};

// A series or column colour that asks for the chart's default.
constexpr plat::ColorRef kGraphDefaultColour = 0xFFFFFFFFu;

// What one chart shows. Builders create and fill it and hand it over as a shared pointer; the
// painter keeps one reference.
struct GraphInputData {
    // The first one builds the two palettes.
    GraphInputData();

    std::u16string title;
    // Kept for the builders; the chart does not read it.
    std::u16string subtitle;
    // Columns: the name and value above each column, and no legend.
    bool showValues = false;
    std::vector<GraphSeries> series;
    // Per series (per column for Columns); kGraphDefaultColour for the default.
    std::vector<plat::ColorRef> colours;
    // Grouped bars: the longest series' length (set when the painter takes the data).
    std::uint64_t categoryCount = 0;
    // X values are time spans in microseconds (value box).
    bool timeValues = false;
    GraphAxis xAxis;
    GraphAxis yAxis;
    // Legend entries, or the column names of Columns.
    std::vector<std::u16string> names;
    GraphKind kind = kGraphNone;

    // Set by the query evaluation; the chart itself reads none of these.
    std::u16string extraText;
    // The points are a value series of a query's own find.
    bool valueSeries = false;
    // Per point of the first series: the line a click shows and the earliest time that belongs to
    // it; -1 for none.
    std::vector<std::int64_t> pointLines;
    std::vector<std::int64_t> pointTimes;
    double xScale = 1.0;
    double yScale = 1.0;
    // The time of X value 0 of a time histogram; -1 for none.
    std::int64_t timeOrigin = -1;
    // Milliseconds of a steady clock at creation or the last reuse from a cache.
    std::uint64_t lastUse = 0;

    // Before a new evaluation: no series, no axis kinds, no value-series or time flag; titles,
    // names, point lists, colours and the axis ranges stay.
    void Reset();
};

using GraphInputDataPtr = std::shared_ptr<GraphInputData>;

// Brightness sqrt(0.587 G^2 + 0.299 R^2 + 0.114 B^2) above 127.5.
bool IsLightColour(plat::ColorRef colour);

// The 9 x 9 x 9 colour grid split by brightness, near duplicates removed, the first entries
// reordered so that neighbours differ: 197 light and 141 dark colours. Built once per process.
const std::vector<plat::ColorRef>& LightPalette();
const std::vector<plat::ColorRef>& DarkPalette();

}  // namespace vuna
