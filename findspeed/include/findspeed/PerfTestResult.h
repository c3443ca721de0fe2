#pragma once

#include <atomic>
#include <cstdint>

namespace vuna {

// Four find tuning values in the order of the engine's table entry.
struct PerfTestValues {
    std::int32_t blocks = 4;
    std::int32_t size = 10;
    std::int32_t threads = 5;
    std::int32_t divider = 4;

    friend bool operator==(const PerfTestValues&, const PerfTestValues&) = default;
};

// Four values shared between two threads, each read and written whole.
class SharedPerfTestValues {
public:
    PerfTestValues Load() const {
        return {m_blocks.load(), m_size.load(), m_threads.load(), m_divider.load()};
    }
    void Store(const PerfTestValues& v) {
        m_blocks.store(v.blocks);
        m_size.store(v.size);
        m_threads.store(v.threads);
        m_divider.store(v.divider);
    }

private:
    std::atomic<std::int32_t> m_blocks{4};
    std::atomic<std::int32_t> m_size{10};
    std::atomic<std::int32_t> m_threads{5};
    std::atomic<std::int32_t> m_divider{4};
};

// The progress of one find type: written by the runner's worker, read by the dialog's timer.
// A row mixing two successive updates is fine: the next read repeats.
struct PerfTestResult {
    SharedPerfTestValues current;
    SharedPerfTestValues best;
    std::atomic<double> bestSpeed{0.0};
    std::atomic<double> lastSpeed{0.0};
    std::atomic<std::int32_t> iteration{0};
};

}  // namespace vuna
