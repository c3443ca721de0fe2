#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/FindMatch.h"
#include "engine/internal/OrderedCommit.h"
#include "engine/internal/TimeSearchResult.h"
#include "engine/TracedCriticalSection.h"

namespace vuna {

// Joins the chunk results of a delta-time search in chunk order: tests the delta across each
// chunk border, makes line numbers absolute. Bounds of -1 leave that side of the range open.
// After a stopped (incomplete) chunk nothing more is appended.
class TimeSearchMerge {
public:
    TimeSearchMerge(std::int64_t minimum, std::int64_t maximum) : m_minimum(minimum), m_maximum(maximum) {}

    void AddResult(std::shared_ptr<TimeSearchResult> result);

    std::vector<FindMatch> CopyMatches();
    std::size_t MatchCount();
    std::int64_t Lines();

    // Whether a delta lies in [minimum, maximum], a negative bound being open.
    static bool InRange(std::int64_t delta, std::int64_t minimum, std::int64_t maximum) {
        return (minimum < 0 || delta >= minimum) && (maximum < 0 || delta <= maximum);
    }

    std::atomic<bool> stop{false};

private:
    void Append(const TimeSearchResult& result);

    const std::int64_t m_minimum;
    const std::int64_t m_maximum;
    TracedCriticalSection m_lock;
    std::int64_t m_lineBase = 0;
    FindMatch m_last;  // timeStamp -1 while none
    std::int64_t m_merged = 0;
    bool m_closed = false;
    std::vector<FindMatch> m_matches;
    OrderedCommit<TimeSearchResult> m_order;
};

}  // namespace vuna
