#include "engine/internal/TimeState.h"

#include "engine/TracedLock.h"

namespace vuna {

void TimeState::SetDeltaRange(const DeltaRange& range) {
    TracedLock hold(m_lock);
    m_range = range;
}

TimeState::DeltaRange TimeState::GetDeltaRange() const {
    TracedLock hold(m_lock);
    return m_range;
}

void TimeState::ClearDeltas() {
    TracedLock hold(m_lock);
    m_deltas.clear();
    m_deltasChanged = true;
}

std::int64_t TimeState::AppendDeltas(const std::vector<std::int64_t>& deltas) {
    TracedLock hold(m_lock);
    m_deltas.insert(m_deltas.end(), deltas.begin(), deltas.end());
    m_deltasChanged = true;
    return static_cast<std::int64_t>(m_deltas.size());
}

std::int64_t TimeState::DeltaCount() const {
    TracedLock hold(m_lock);
    return static_cast<std::int64_t>(m_deltas.size());
}

std::vector<std::int64_t> TimeState::CopyDeltas() const {
    TracedLock hold(m_lock);
    return m_deltas;
}

void TimeState::SetPassPlan(const TimePassPlan& plan) {
    TracedLock hold(m_lock);
    m_passPlan = plan;
}

std::optional<TimePassPlan> TimeState::GetPassPlan() const {
    TracedLock hold(m_lock);
    return m_passPlan;
}

void TimeState::SetShift(std::int64_t microseconds) {
    TracedLock hold(m_lock);
    m_shift = microseconds;
}

void TimeState::SetShiftOn(bool on) {
    TracedLock hold(m_lock);
    m_shiftOn = on;
}

std::int64_t TimeState::EffectiveShift() const {
    TracedLock hold(m_lock);
    return m_shiftOn ? m_shift : 0;
}

std::int64_t TimeState::Shift() const {
    TracedLock hold(m_lock);
    return m_shift;
}

bool TimeState::ShiftOn() const {
    TracedLock hold(m_lock);
    return m_shiftOn;
}

}  // namespace vuna
