#include "findspeed/PerfTestEngineFinder.h"

#include "engine/VirtualLineFile.h"
#include "orvik/PerformanceTimer.h"
#include "orvik/TextConvert.h"

namespace vuna {
namespace {

// After a stop request a find that still runs gets this much longer before it is given up.
constexpr double kStopGraceSeconds = 30.0;

}  // namespace

PerfTestEngineFinder::PerfTestEngineFinder(const std::atomic<bool>* stop) : m_stop(stop) {}

PerfTestEngineFinder::~PerfTestEngineFinder() { Close(); }

bool PerfTestEngineFinder::Open(const std::u16string& path) {
    Close();
    m_callback = std::make_unique<PerfCallBack>();
    m_file = std::make_unique<VirtualLineFile>(false, Orvik::toUtf8(path), 2097152, 250, false, true);
    // No line-information cache: the runner only finds, and generated files are deleted again.
    if (!m_file->Open(m_callback.get(), false, {}, false, true)) {
        Close();
        return false;
    }
    return true;
}

std::int64_t PerfTestEngineFinder::FileBytes() { return m_file ? m_file->GetFileSize(false) : 0; }

double PerfTestEngineFinder::Measure(const FindParameters& request) {
    if (!m_file) return -1;
    PerformanceTimer timer(true);
    if (m_file->PrepareFind(request) != 0) return -1;
    double stopSeen = -1;
    while (!m_callback->WaitFinished(kWaitSliceMs)) {
        const double now = timer.lap();
        if (stopSeen < 0 && m_stop && m_stop->load()) stopSeen = now;
        if (now > kLongestFindSeconds || (stopSeen >= 0 && now - stopSeen > kStopGraceSeconds)) {
            m_file->StopFind();
            return -1;
        }
    }
    return timer.stop();
}

void PerfTestEngineFinder::Close() {
    if (m_file) {
        m_file->Disconnect();
        m_file->Close();
        m_file.reset();
    }
    m_callback.reset();
}

}  // namespace vuna
