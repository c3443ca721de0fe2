/*
 * Keeps a file state and a level behind one lock. Raising can only lift the level, so it holds the
 * highest value seen until Acknowledge returns it and sets it to 1.
 */
#include "engine/internal/ChangeState.h"

#include <algorithm>

#include "engine/TracedLock.h"

namespace vuna {

void ChangeState::Raise(std::int32_t state) {
    TracedLock hold(m_lock);
    m_fileState = state;
    m_level = std::max(m_level, state);
}

void ChangeState::RaiseLevel(std::int32_t level) {
    TracedLock hold(m_lock);
    m_level = std::max(m_level, level);
}

std::int32_t ChangeState::Acknowledge() {
    TracedLock hold(m_lock);
    const std::int32_t old = m_level;
    m_level = 1;
    return old;
}

std::int32_t ChangeState::Level() const {
    TracedLock hold(m_lock);
    return m_level;
}

}  // namespace vuna
