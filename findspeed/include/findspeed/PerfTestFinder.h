#pragma once

#include <cstdint>
#include <string>

#include "engine/FindParameters.h"

namespace vuna {

// What the find-speed runner measures for one find type: one complete find over the test file.
// The runner's own finder uses the line engine; tests script the elapsed times.
class PerfTestFinder {
public:
    virtual ~PerfTestFinder() = default;
    // False when the file cannot be read: the find type then ends.
    virtual bool Open(const std::u16string& path) = 0;
    virtual std::int64_t FileBytes() = 0;
    // The seconds one complete find of the request took; negative when the find could not run
    // or did not end (stop was set while it ran past a generous bound).
    virtual double Measure(const FindParameters& request) = 0;
    virtual void Close() = 0;
};

}  // namespace vuna
