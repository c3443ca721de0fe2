#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/FilterRun.h"
#include "engine/TracedCriticalSection.h"
#include "orvik/ThreadAnnotations.h"

namespace vuna {

// The run table of a filtered output: which source lines the output holds, how many, up to which
// source position, and the output's path. Written by the filter pass and the runtime filter,
// read by the view on any thread; everything under the table's lock.
class FilterRunTable {
public:
    // Replaces the table by a pass's result.
    void Set(std::vector<FilterRun> runs, std::uint32_t lines, std::int64_t position);
    // Adds the runtime filter's step: runs (absolute) that continue the table, merged with the
    // last run where they join it; runs past the limit are dropped, the counts still grow.
    void Append(const std::vector<FilterRun>& runs, std::uint32_t lines, std::int64_t position);
    // Empties the table and its counts (the output stays).
    void Clear();
    // The filtered line of a source line, and back; -1 when the table is empty or the line lies
    // before the first run; lines between runs (source) or past the last run (filtered) give the
    // nearest line before them, with *exact false.
    std::int64_t SourceToFiltered(std::int64_t line, bool* exact) const;
    std::int64_t FilteredToSource(std::int64_t line, bool* exact) const;

    std::vector<FilterRun> Runs() const;
    std::uint32_t LineCount() const;
    std::int64_t LastPosition() const;

    void SetOutputPath(std::string path);
    std::string OutputPath() const;
    // Empties the table and takes the output path out (empty when none).
    std::string ClearAndTakePath();

    // Most runs kept; 10^8 until set.
    void SetLimit(std::uint64_t runs) { m_limit = runs; }
    std::uint64_t Limit() const { return m_limit.load(); }

private:
    void ClearLocked() VUNA_REQUIRES(m_lock);

    mutable TracedCriticalSection m_lock;
    std::vector<FilterRun> m_runs VUNA_GUARDED_BY(m_lock);
    std::uint32_t m_lineCount VUNA_GUARDED_BY(m_lock) = 0;
    std::int64_t m_lastPosition VUNA_GUARDED_BY(m_lock) = 0;
    std::string m_outputPath VUNA_GUARDED_BY(m_lock);
    std::atomic<std::uint64_t> m_limit{100000000};
};

}  // namespace vuna
