#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/FilterEntry.h"
#include "engine/TracedCriticalSection.h"
#include "engine/internal/FilterRunTable.h"
#include "engine/internal/RuntimeFilterThread.h"
#include "orvik/EventEx.h"
#include "orvik/ThreadAnnotations.h"

namespace vuna {

class VirtualLineFile;

// A line file's filter: the entries of the last start, the filtered output with its run table,
// the running pass and the runtime filter that follows the growing file. The state lock guards
// the entries, the runtime filter and the opening and closing of the output; it is never taken
// by the runtime filter's thread, which only adds to the run table (under the table's lock).
class FilterState {
public:
    FilterState() = default;
    // Stops the runtime filter; the output is left to Stop.
    ~FilterState();
    FilterState(const FilterState&) = delete;
    FilterState& operator=(const FilterState&) = delete;

    // Takes the entries over for the next pass (on the UI thread, which alone reads the texts).
    void SetEntries(const std::vector<FilterEntry>& entries, bool exclude);
    // A copy for a pass.
    void CopyEntries(std::vector<FilterEntry>& entries, bool& exclude) const;
    const std::vector<const std::u16string*>& Texts16() const { return m_texts16; }
    const std::vector<const std::string*>& Texts8() const { return m_texts8; }

    void SetTrackedPosition(std::int64_t position) { m_trackedPosition = position; }
    std::int64_t TrackedPosition() const { return m_trackedPosition.load(); }
    void SetThreads(int threads) { m_threads = threads; }
    int Threads() const { return m_threads.load(); }

    FilterRunTable& RunTable() { return m_runs; }
    const FilterRunTable& RunTable() const { return m_runs; }
    int OutputFd() const { return m_outputFd.load(); }

    // Creates the output under a name from makeName when none is open. False (the table
    // emptied, error set to the errno of the failure) when it cannot be created.
    bool OpenOutput(const std::function<std::string()>& makeName, int* error = nullptr);
    // Empties the open output.
    void TruncateOutput();

    // A pass writes the output without the lock: Stop with closeOutput waits for its end.
    void BeginPass();
    // The pass failed or was cancelled: with discard the output is emptied again.
    void EndPass(bool discard);
    // The pass is complete: the runtime filter continues from start over the output it wrote,
    // unless the output was replaced meanwhile or one runs already; then the pass ends.
    void EndPassWithRuntimeFilter(VirtualLineFile& file, RuntimeFilterThread::Start start);
    // Stops the runtime filter. With closeOutput the running pass is cancelled (cancelPass) and
    // waited for, the output closed and deleted and the table emptied.
    void Stop(bool closeOutput, const std::function<void()>& cancelPass);
    bool IsRuntimeFilterRunning() const;

private:
    void IndexTexts() VUNA_REQUIRES(m_lock);
    void StopRuntimeFilter() VUNA_REQUIRES(m_lock);

    mutable TracedCriticalSection m_lock;
    std::vector<FilterEntry> m_entries VUNA_GUARDED_BY(m_lock);
    bool m_exclude VUNA_GUARDED_BY(m_lock) = false;
    // Point into m_entries; written under the lock by the UI thread, read there.
    std::vector<const std::u16string*> m_texts16;
    std::vector<const std::string*> m_texts8;
    std::atomic<std::int64_t> m_trackedPosition{-1};
    std::atomic<int> m_threads{0};
    // Written under the lock, read anywhere.
    std::atomic<int> m_outputFd{-1};
    FilterRunTable m_runs;
    std::condition_variable_any m_passEnded;
    bool m_passRunning VUNA_GUARDED_BY(m_lock) = false;
    std::unique_ptr<RuntimeFilterThread> m_runtimeFilter VUNA_GUARDED_BY(m_lock);
    EventEx m_runtimeStop{true, false};
    EventEx m_runtimeFinished{true, true};
};

}  // namespace vuna
