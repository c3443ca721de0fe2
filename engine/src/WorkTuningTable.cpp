#include "engine/WorkTuningTable.h"

#include <array>

#include "engine/TracedLock.h"
#include "orvik/ThreadPool.h"

namespace vuna {
namespace {

// Values in the order blocks, size, threads, divider; one row per processor band.
using Row = std::array<WorkTuning, 6>;
constexpr std::array<Row, 5> kRows{{
    {{{2, 5, 2, 3}, {2, 5, 4, 3}, {2, 5, 4, 3}, {5, 4, 4, 1}, {3, 3, 3, 2}, {4, 2, 4, 1}}},      // 0-7
    {{{4, 2, 4, 1}, {4, 2, 6, 1}, {4, 6, 7, 2}, {4, 2, 7, 2}, {3, 3, 2, 1}, {3, 7, 7, 4}}},      // 8-11
    {{{3, 2, 6, 2}, {3, 2, 8, 2}, {8, 2, 12, 2}, {5, 4, 12, 4}, {2, 3, 2, 3}, {3, 3, 12, 4}}},   // 12-15
    {{{4, 2, 8, 1}, {4, 2, 8, 1}, {4, 6, 9, 4}, {4, 3, 8, 3}, {3, 3, 2, 1}, {5, 4, 10, 3}}},     // 16-23
    {{{2, 3, 8, 4}, {2, 3, 10, 4}, {6, 5, 11, 5}, {7, 2, 14, 4}, {2, 3, 2, 3}, {5, 4, 12, 4}}},  // 24+
}};

std::size_t band(std::uint64_t cpus) {
    if (cpus < 8) return 0;
    if (cpus < 12) return 1;
    if (cpus < 16) return 2;
    if (cpus < 24) return 3;
    return 4;
}

}  // namespace

WorkTuningTable& WorkTuningTable::Instance() {
    static WorkTuningTable table;
    return table;
}

std::map<std::int32_t, WorkTuning> WorkTuningTable::RowsFor(std::uint64_t cpuCount) {
    std::map<std::int32_t, WorkTuning> rows;
    const Row& row = kRows[band(cpuCount)];
    for (std::size_t c = 0; c < row.size(); ++c) rows[static_cast<std::int32_t>(c)] = row[c];
    return rows;
}

void WorkTuningTable::Init(std::uint64_t cpuCount) {
    auto rows = RowsFor(cpuCount);
    TracedLock hold(m_lock);
    m_map = std::move(rows);
}

WorkTuning WorkTuningTable::Get(std::int32_t category) {
    // Lookups of unknown categories insert, so even readers must hold the lock.
    TracedLock hold(m_lock);
    return m_map.try_emplace(category, WorkTuning{}).first->second;
}

void WorkTuningTable::Set(std::int32_t category, const WorkTuning& tuning) {
    TracedLock hold(m_lock);
    m_map[category] = tuning;
}

void InitWorkTuningTable() { WorkTuningTable::Instance().Init(Orvik::ThreadPool::getCpuCount()); }

}  // namespace vuna
