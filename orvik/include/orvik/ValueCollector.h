#pragma once

#include <cfloat>
#include <cstdint>
#include <string>

#include "orvik/CritSect.h"
#include "orvik/OrvikApi.h"
#include "orvik/ValueArray.h"

// The samples of one counter of a process monitor, shared between the monitor and the value
// display. The monitor appends to times and values under lock; a reader takes lock too. The
// other fields belong to the display; the library only gives them their first values.
class ORVIK_API ValueCollector {
public:
    ValueCollector() = default;
    ValueCollector(const ValueCollector&) = delete;
    ValueCollector& operator=(const ValueCollector&) = delete;

    std::uint32_t color = 0xFFFFFF;
    CritSect lock;  // guards times and values
    std::int32_t axis = -1;
    std::uint32_t style = 0;
    std::uint64_t firstShown = 0;
    std::uint64_t lastShown = 0;
    std::uint64_t marked = 0;
    double minValue = DBL_MAX;
    double maxValue = -DBL_MAX;
    double minShown = DBL_MAX;
    double maxShown = -DBL_MAX;
    double offset = 0.0;
    double scale = 10.0;
    ValueArray shownTimes;
    ValueArray shownValues;
    ValueArray times;  // seconds since the counters were registered
    ValueArray values;
    std::u16string label;
    std::uint32_t userData = 0;  // set by the caller right after addCounter
};
