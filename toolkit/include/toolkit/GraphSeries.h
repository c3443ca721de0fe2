#pragma once

#include <vector>

namespace vuna {

// One value of a chart series.
struct GraphPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const GraphPoint&, const GraphPoint&) = default;
};

using GraphSeries = std::vector<GraphPoint>;

}  // namespace vuna
