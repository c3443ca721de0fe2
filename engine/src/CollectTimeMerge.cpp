/*
 * Joins the time differences that work packages collect from single chunks into one list in chunk
 * order, whatever order the results arrive in. TakeNew hands out just what was added since its
 * last call.
 */
#include "engine/internal/CollectTimeMerge.h"

#include "engine/TracedLock.h"

namespace vuna {

void CollectTimeMerge::AddResult(std::shared_ptr<CollectTimeResult> result) {
    TracedLock hold(m_lock);
    const std::int64_t sequence = result->chunk;
    m_order.Add(std::move(result), sequence, [this](const CollectTimeResult& r) { Append(r); });
}

void CollectTimeMerge::Append(const CollectTimeResult& r) {
    if (m_closed) return;
    // The step from the last time of the earlier chunks to this one's first; a negative time marks
    // none.
    if (m_order.Appended() > 0 && m_lastTime >= 0 && r.firstTime >= 0)
        m_deltas.push_back(r.firstTime - m_lastTime);
    m_deltas.insert(m_deltas.end(), r.deltas.begin(), r.deltas.end());
    m_endCounts += r.endCount;
    if (r.lastTime >= 0) m_lastTime = r.lastTime;
    // After an incomplete result, later ones are dropped.
    m_closed = !r.complete;
}

void CollectTimeMerge::TakeNew(std::vector<std::int64_t>& out) {
    TracedLock hold(m_lock);
    out.insert(out.end(), m_deltas.begin() + static_cast<std::ptrdiff_t>(m_taken), m_deltas.end());
    m_taken = m_deltas.size();
}

std::size_t CollectTimeMerge::DeltaCount() {
    TracedLock hold(m_lock);
    return m_deltas.size();
}

std::int64_t CollectTimeMerge::EndCounts() {
    TracedLock hold(m_lock);
    return m_endCounts;
}

}  // namespace vuna
