#include "engine/internal/TimeSearchMerge.h"

#include "engine/TracedLock.h"

namespace vuna {

void TimeSearchMerge::AddResult(std::shared_ptr<TimeSearchResult> result) {
    TracedLock hold(m_lock);
    const std::int64_t sequence = result->chunk;
    m_order.Add(std::move(result), sequence, [this](const TimeSearchResult& r) { Append(r); });
}

void TimeSearchMerge::Append(const TimeSearchResult& r) {
    if (m_closed) return;
    if (m_merged > 0 && m_last.timeStamp >= 0 && r.first.timeStamp >= 0) {
        const std::int64_t d = r.first.timeStamp - m_last.timeStamp;
        if (InRange(d, m_minimum, m_maximum)) {
            FindMatch m;
            m.position = r.first.position;
            m.line = m_lineBase + r.first.line;
            m.column = d;
            m.value = -1;
            m.length = r.first.length;
            m.timeStamp = -1;
            m.expression = 0;
            m_matches.push_back(m);
        }
    }
    for (FindMatch m : r.matches) {
        m.line += m_lineBase;
        m_matches.push_back(m);
    }
    m_lineBase += r.lines;
    if (r.last.timeStamp >= 0) m_last = r.last;
    ++m_merged;
    m_closed = !r.complete;
}

std::vector<FindMatch> TimeSearchMerge::CopyMatches() {
    TracedLock hold(m_lock);
    return m_matches;
}

std::size_t TimeSearchMerge::MatchCount() {
    TracedLock hold(m_lock);
    return m_matches.size();
}

std::int64_t TimeSearchMerge::Lines() {
    TracedLock hold(m_lock);
    return m_lineBase;
}

}  // namespace vuna
