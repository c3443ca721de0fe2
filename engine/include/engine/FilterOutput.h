#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/FilterJob.h"
#include "engine/FilterRun.h"
#include "engine/TracedCriticalSection.h"

namespace vuna {

// The in-order commit of one filter pass: jobs finish in any order, their text is written to the
// output file strictly by sequence number, so the file always holds a prefix of the filtered text,
// and their runs join the pass's run table (up to the limit; the file keeps every line).
//
// A failed or short write is cut back and ends the commits: the table and the counts describe
// exactly what the file holds, and CommittedPosition tells where the filtering must go on.
class FilterOutput {
public:
    // fd: the open output file, written from its current end; runLimit: most runs kept.
    FilterOutput(int fd, std::uint64_t runLimit, std::int64_t outputBytes = 0);
    ~FilterOutput();
    FilterOutput(const FilterOutput&) = delete;
    FilterOutput& operator=(const FilterOutput&) = delete;

    // A job from the free list, or a new one.
    std::unique_ptr<FilterJob> TakeJob();
    // Commits the job when its turn has come (and every parked job whose turn follows), else
    // parks it. Any thread.
    void Commit(std::unique_ptr<FilterJob> job);

    // Readings, for the driver once the pool has finished.
    std::uint64_t DoneJobs();
    std::uint64_t CommittedJobs();
    std::int64_t FurthestPosition();
    std::int64_t CommittedPosition();
    std::uint32_t FilteredLines();
    std::uint64_t SourceLines();
    std::int64_t OutputBytes();
    bool WriteFailed();
    // The unterminated last line of the last committed job: its length and whether it passed.
    std::size_t TailLength();
    bool TailPassed();
    // The pass's table: firstSource relative to the run before, firstFiltered absolute.
    std::vector<FilterRun> TakeRuns();

private:
    // Writes one job and joins its runs; the bytes written.
    std::int64_t AppendBlock(FilterJob& job);
    void Recycle(std::unique_ptr<FilterJob> job);

    TracedCriticalSection m_lock;
    int m_fd;
    std::uint64_t m_runLimit;
    std::int64_t m_nextSequence = 0;
    std::map<std::int64_t, std::unique_ptr<FilterJob>> m_waiting;
    std::vector<std::unique_ptr<FilterJob>> m_free;
    std::uint64_t m_done = 0;
    std::uint64_t m_committed = 0;
    std::int64_t m_furthest = 0;
    std::int64_t m_committedPosition = -1;
    std::uint32_t m_lineOffset = 0;
    std::uint64_t m_sourceLines = 0;
    std::uint64_t m_gap = 0;  // source lines since the last committed run
    std::int64_t m_bytes = 0;
    bool m_failed = false;
    std::size_t m_tailLength = 0;
    bool m_tailPassed = false;
    std::vector<FilterRun> m_runs;
};

}  // namespace vuna
