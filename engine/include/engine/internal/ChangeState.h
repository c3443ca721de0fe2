#pragma once

#include <atomic>
#include <cstdint>

#include "engine/TracedCriticalSection.h"
#include "orvik/ThreadAnnotations.h"

namespace vuna {

// How a line file changed on disk since its view last looked: the file state the checks and
// passes saw (a FileState), the highest change the view has not acknowledged yet, and the
// reload requests of watchers. The update checker and the passes raise it, the UI thread
// acknowledges it.
class ChangeState {
public:
    std::int32_t FileState() const { return m_fileState.load(); }
    void SetFileState(std::int32_t state) { m_fileState = state; }
    // The file was seen in state: that is its state, and the level waiting for an acknowledgment
    // rises to it.
    void Raise(std::int32_t state);
    void RaiseLevel(std::int32_t level);
    // The view acknowledged: the level it was at, which starts again from 1.
    std::int32_t Acknowledge();
    std::int32_t Level() const;

    void AddRequest() { m_requests.fetch_add(1); }
    std::int64_t Requests() const { return m_requests.load(); }
    // The requests so far, which are then cleared.
    std::int64_t TakeRequests() { return m_requests.exchange(0); }

private:
    std::atomic<std::int32_t> m_fileState{1};
    mutable TracedCriticalSection m_lock;
    std::int32_t m_level VUNA_GUARDED_BY(m_lock) = 0;
    std::atomic<std::int64_t> m_requests{0};
};

}  // namespace vuna
