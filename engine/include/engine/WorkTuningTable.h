#pragma once

#include <cstdint>
#include <map>

#include "engine/TracedCriticalSection.h"
#include "engine/WorkTuning.h"
#include "orvik/ThreadAnnotations.h"

namespace vuna {

// The process-wide table of WorkTuning by work category (eWorkCategory). Filled once at start-up by the
// processor count; a category it does not hold is added with the default {4, 10, 5, 4}.
class WorkTuningTable {
public:
    static WorkTuningTable& Instance();

    // Fills categories 0-5 for the given number of logical processors.
    void Init(std::uint64_t cpuCount);
    // The entry of category, inserting the default when absent. Safe from any thread.
    WorkTuning Get(std::int32_t category);
    // Replaces the whole entry of category (adding it when absent), so that a find reading the
    // entry meanwhile sees either the old or the new values, never a mix.
    void Set(std::int32_t category, const WorkTuning& tuning);

    // The rows Init would produce for cpuCount, without touching the table.
    static std::map<std::int32_t, WorkTuning> RowsFor(std::uint64_t cpuCount);

private:
    WorkTuningTable() = default;

    TracedCriticalSection m_lock;
    std::map<std::int32_t, WorkTuning> m_map VUNA_GUARDED_BY(m_lock);
};

// Start-up fill from the machine's processor count.
void InitWorkTuningTable();

}  // namespace vuna
