#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/internal/CollectTimeResult.h"
#include "engine/internal/OrderedCommit.h"
#include "engine/TracedCriticalSection.h"

namespace vuna {

// Joins the chunk results of a delta-time collection in chunk order, adding the delta across
// each chunk border. A chunk without stamps keeps the last time of the chunks before it.
// After a stopped (incomplete) chunk nothing more is appended: a delta across the part that was
// not searched would be wrong.
class CollectTimeMerge {
public:
    // Appends result when its turn has come, then every waiting one whose turn follows.
    void AddResult(std::shared_ptr<CollectTimeResult> result);

    // Copies the deltas not yet taken to the end of out.
    void TakeNew(std::vector<std::int64_t>& out);
    std::size_t DeltaCount();
    std::int64_t EndCounts();

    std::atomic<bool> stop{false};  // the packages end at their next stamp

private:
    void Append(const CollectTimeResult& result);

    TracedCriticalSection m_lock;
    std::vector<std::int64_t> m_deltas;
    std::size_t m_taken = 0;
    std::int64_t m_endCounts = 0;
    std::int64_t m_lastTime = -1;
    bool m_closed = false;
    OrderedCommit<CollectTimeResult> m_order;
};

}  // namespace vuna
