#pragma once

#include <atomic>
#include <memory>

#include "findspeed/PerfCallBack.h"
#include "findspeed/PerfTestFinder.h"

namespace vuna {

class VirtualLineFile;

// One complete find of the line engine over the test file, timed on the steady clock.
class PerfTestEngineFinder final : public PerfTestFinder {
public:
    // The wait for the end of a find looks at stop between slices of this length...
    static constexpr std::uint32_t kWaitSliceMs = 100;
    // ...and gives up after this long without an end, so nothing hangs on a find that never ends.
    static constexpr double kLongestFindSeconds = 600.0;

    explicit PerfTestEngineFinder(const std::atomic<bool>* stop);
    ~PerfTestEngineFinder() override;

    bool Open(const std::u16string& path) override;
    std::int64_t FileBytes() override;
    double Measure(const FindParameters& request) override;
    void Close() override;

private:
    const std::atomic<bool>* m_stop;
    std::unique_ptr<PerfCallBack> m_callback;
    std::unique_ptr<VirtualLineFile> m_file;
};

}  // namespace vuna
