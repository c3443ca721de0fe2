/*
 * Keeps, under one lock, a table of runs that pairs line numbers of a source with line numbers of
 * its filtered output. Set replaces the table and Append extends it; both lookups go through
 * mapLine, which takes the two columns as member pointers and needs the runs sorted by the column
 * it searches. The path of the output file is stored beside the table and survives Clear;
 * ClearAndTakePath drops both in one step.
 */
#include "engine/internal/FilterRunTable.h"

#include <algorithm>

#include "engine/TracedLock.h"

namespace vuna {

namespace {

// Maps line of the column from to the column to: exactly inside a run, else to the last line of
// the run before it; -1 before the first run.
std::int64_t mapLine(const std::vector<FilterRun>& runs, std::int64_t line, bool* exact,
                     std::uint32_t FilterRun::*from, std::uint32_t FilterRun::*to) {
    if (exact != nullptr) *exact = false;
    auto it = std::upper_bound(runs.begin(), runs.end(), line,
                               [&](std::int64_t value, const FilterRun& run) { return value < run.*from; });
    if (it == runs.begin()) return -1;
    --it;
    const std::int64_t offset = line - (*it).*from;
    if (offset < it->count) {
        if (exact != nullptr) *exact = true;
        return (*it).*to + offset;
    }
    return std::int64_t{(*it).*to} + it->count - 1;
}

}  // namespace

void FilterRunTable::Set(std::vector<FilterRun> runs, std::uint32_t lines, std::int64_t position) {
    TracedLock lock(m_lock);
    m_runs = std::move(runs);
    m_lineCount = lines;
    m_lastPosition = position;
}

void FilterRunTable::Append(const std::vector<FilterRun>& runs, std::uint32_t lines, std::int64_t position) {
    TracedLock lock(m_lock);
    const std::uint64_t limit = m_limit.load();
    for (const FilterRun& run : runs) {
        if (!m_runs.empty()) {
            FilterRun& last = m_runs.back();
            // A run that carries on the last one in both columns is merged: (0, 0, 5) followed by
            // (5, 5, 2) becomes (0, 0, 7). A gap in either column needs a new run.
            if (last.firstSource + last.count == run.firstSource &&
                last.firstFiltered + last.count == run.firstFiltered) {
                last.count += run.count;
                continue;
            }
        }
        // At the limit new runs are dropped, while the line count and position below still
        // advance.
        if (m_runs.size() < limit) m_runs.push_back(run);
    }
    m_lineCount += lines;
    m_lastPosition = position;
}

void FilterRunTable::ClearLocked() {
    m_runs.clear();
    m_runs.shrink_to_fit();
    m_lineCount = 0;
    m_lastPosition = 0;
}

void FilterRunTable::Clear() {
    TracedLock lock(m_lock);
    ClearLocked();
}

std::string FilterRunTable::ClearAndTakePath() {
    TracedLock lock(m_lock);
    ClearLocked();
    std::string path;
    // The swap empties the stored path, so it is handed out once.
    path.swap(m_outputPath);
    return path;
}

std::int64_t FilterRunTable::SourceToFiltered(std::int64_t line, bool* exact) const {
    TracedLock lock(m_lock);
    return mapLine(m_runs, line, exact, &FilterRun::firstSource, &FilterRun::firstFiltered);
}

std::int64_t FilterRunTable::FilteredToSource(std::int64_t line, bool* exact) const {
    TracedLock lock(m_lock);
    return mapLine(m_runs, line, exact, &FilterRun::firstFiltered, &FilterRun::firstSource);
}

std::vector<FilterRun> FilterRunTable::Runs() const {
    TracedLock lock(m_lock);
    return m_runs;
}

std::uint32_t FilterRunTable::LineCount() const {
    TracedLock lock(m_lock);
    return m_lineCount;
}

std::int64_t FilterRunTable::LastPosition() const {
    TracedLock lock(m_lock);
    return m_lastPosition;
}

void FilterRunTable::SetOutputPath(std::string path) {
    TracedLock lock(m_lock);
    m_outputPath = std::move(path);
}

std::string FilterRunTable::OutputPath() const {
    TracedLock lock(m_lock);
    return m_outputPath;
}

}  // namespace vuna
