#pragma once

#include <cstdint>

#include "orvik/OrvikApi.h"

// A stopwatch on the steady clock. Every reading is in seconds and is -1 while the timer was never
// started. stop() records the stop time but keeps the timer running, so lap() goes on growing.
class ORVIK_API PerformanceTimer {
public:
    explicit PerformanceTimer(bool start = false);
    PerformanceTimer(const PerformanceTimer&) = default;
    PerformanceTimer& operator=(const PerformanceTimer&) = default;
    virtual ~PerformanceTimer() = default;

    void start();
    // Seconds from the start to now, recorded as the stop time.
    double stop();
    // Seconds since the start; changes nothing.
    double lap() const;
    double getLapTime() const { return lap(); }
    // Seconds since the start; the start then moves to now.
    double getLapTimeAndDoReset();

    // While running: "Stopwatch getLapTime <label>: <ms> ms" (without "<label>" for a null label) to
    // standard output...
    void printLapTime(const char16_t* label) const;
    // ...or, while the debug log's level is above 2, to the debug log as a plain message.
    void traceLapTime(const char16_t* label) const;

private:
    static std::int64_t nowNs();
    static double seconds(std::int64_t from, std::int64_t to) { return static_cast<double>(to - from) / 1e9; }

    bool m_running = false;
    std::int64_t m_startNs = 0;
    std::int64_t m_stopNs = 0;
};
