#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/TimePassInput.h"
#include "engine/TracedCriticalSection.h"
#include "orvik/ThreadAnnotations.h"

namespace vuna {

// What a line file keeps of its time stamps besides the compiled formats: the range and limit of
// the delta-time search, the deltas of the last collection, how the time passes cut the file,
// the shift shown lines get and the cached time of the last stamped line. Set by the UI thread,
// read by the action thread and by GetLine on any thread.
class TimeState {
public:
    struct DeltaRange {
        std::int64_t minimum = -1;  // -1: open
        std::int64_t maximum = -1;
        std::int64_t maxMatches = 1000;
    };

    void SetDeltaRange(const DeltaRange& range);
    DeltaRange GetDeltaRange() const;

    // Set when a delta-time operation starts; a text find clears it.
    void MarkDeltaResult() { m_deltaResult = true; }
    void ClearDeltaResult() { m_deltaResult = false; }
    bool IsDeltaResult() const { return m_deltaResult.load(); }

    // A new collection replaces the deltas of the last one.
    void ClearDeltas();
    // Adds a step of deltas in file order; the count after it.
    std::int64_t AppendDeltas(const std::vector<std::int64_t>& deltas);
    std::int64_t DeltaCount() const;
    std::vector<std::int64_t> CopyDeltas() const;
    // Whether the deltas changed since the last call.
    bool TakeDeltasChanged() { return m_deltasChanged.exchange(false); }

    void SetPassPlan(const TimePassPlan& plan);
    // The plan set, or none: then the work tuning decides.
    std::optional<TimePassPlan> GetPassPlan() const;

    void SetShift(std::int64_t microseconds);
    void SetShiftOn(bool on);
    // The shift a shown line gets: 0 when none is set or it is switched off.
    std::int64_t EffectiveShift() const;
    std::int64_t Shift() const;
    bool ShiftOn() const;

    // -1 until known; forgotten whenever the file changes.
    std::int64_t LastTimestamp() const { return m_lastTimestamp.load(); }
    void SetLastTimestamp(std::int64_t time) { m_lastTimestamp = time; }
    void ForgetLastTimestamp() { m_lastTimestamp = -1; }

private:
    mutable TracedCriticalSection m_lock;
    DeltaRange m_range VUNA_GUARDED_BY(m_lock);
    std::vector<std::int64_t> m_deltas VUNA_GUARDED_BY(m_lock);
    std::optional<TimePassPlan> m_passPlan VUNA_GUARDED_BY(m_lock);
    std::int64_t m_shift VUNA_GUARDED_BY(m_lock) = 0;
    bool m_shiftOn VUNA_GUARDED_BY(m_lock) = false;
    std::atomic<bool> m_deltaResult{false};
    std::atomic<bool> m_deltasChanged{false};
    std::atomic<std::int64_t> m_lastTimestamp{-1};
};

}  // namespace vuna
