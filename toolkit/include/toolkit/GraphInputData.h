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
};

using GraphInputDataPtr = std::shared_ptr<GraphInputData>;

// Brightness sqrt(0.587 G^2 + 0.299 R^2 + 0.114 B^2) above 127.5.
bool IsLightColour(plat::ColorRef colour);

// The 9 x 9 x 9 colour grid split by brightness, near duplicates removed, the first entries
// reordered so that neighbours differ: 197 light and 141 dark colours. Built once per process.
const std::vector<plat::ColorRef>& LightPalette();
const std::vector<plat::ColorRef>& DarkPalette();

}  // namespace vuna
