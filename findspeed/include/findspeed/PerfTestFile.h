#pragma once

#include <cstdint>
#include <string>

namespace vuna {

// The time stamp of the generated test lines: a calendar in which every month has 30 days.
struct PerfTestStamp {
    std::int32_t year = 2000;
    std::int32_t month = 1;
    std::int32_t day = 1;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
    std::int32_t millisecond = 0;

    // One millisecond on, with the carries of that calendar.
    void Advance();
    // The current UTC time.
    static PerfTestStamp Now();
};

// "yyyy-mm-dd hh:mm:ss.mmm ABC...XYZ abc...xyz\n": 78 bytes.
constexpr std::size_t kPerfTestLineLength = 78;
std::string PerfTestLine(const PerfTestStamp& stamp);

// Writes the fewest whole lines whose total reaches size bytes into path (replaced), stamped from
// start on. False when the file cannot be written.
bool WritePerfTestFile(const std::string& path, std::uint64_t size, PerfTestStamp start);
// A new temporary ".txt" file of size bytes stamped from now on; its path also when it could not
// be written.
std::u16string CreatePerfTestFile(std::uint64_t size);

}  // namespace vuna
