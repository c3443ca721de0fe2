#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/internal/FilterJob.h"
#include "engine/FilterRun.h"
#include "engine/TracedCriticalSection.h"
#include "orvik/EventEx.h"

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
    // Waits up to timeoutMs until fewer than limit jobs are taken and not yet committed; false
    // when the time ran out. Jobs parked for their turn count: out of order they would pile up.
    bool WaitForJobsBelow(std::size_t limit, std::uint32_t timeoutMs);
    // Commits the job when its turn has come (and every parked job whose turn follows), else
    // parks it. Any thread.
    void Commit(std::unique_ptr<FilterJob> job);

    // What was committed, for the driver once the pool has finished.
    struct Summary {
        std::uint64_t doneJobs = 0;
        std::uint64_t committedJobs = 0;
        std::int64_t furthestPosition = 0;
        std::int64_t committedPosition = -1;  // after the last committed job; -1 before the first
        std::uint32_t filteredLines = 0;
        std::uint64_t sourceLines = 0;
        std::int64_t outputBytes = 0;
        bool writeFailed = false;
        std::int64_t cutLines = 0;  // lines a regex's limits cut short in the committed jobs
        bool canceled = false;      // a job the cancel flag cut short ended the commits
        int writeError = 0;         // errno of the failed write
        bool readFailed = false;    // a portion could not be read: the commits ended before it
        int readError = 0;
        // The unterminated last line of the last committed job: its length and whether it passed.
        std::size_t tailLength = 0;
        bool tailPassed = false;
    };
    Summary GetSummary();
    // The pass's table: firstSource relative to the run before, firstFiltered absolute.
    std::vector<FilterRun> TakeRuns();

private:
    // Writes one job and joins its runs; the bytes written.
    std::int64_t AppendBlock(FilterJob& job);
    void Recycle(std::unique_ptr<FilterJob> job) VUNA_REQUIRES(m_lock);

    TracedCriticalSection m_lock;
    int m_fd;
    std::uint64_t m_runLimit;
    std::int64_t m_nextSequence = 0;
    std::map<std::int64_t, std::unique_ptr<FilterJob>> m_waiting;
    std::vector<std::unique_ptr<FilterJob>> m_free;
    std::size_t m_outstanding VUNA_GUARDED_BY(m_lock) = 0;  // taken, not yet back
    EventEx m_jobBack{false, false};                        // set whenever one comes back
    Summary m_summary;
    std::uint64_t m_gap = 0;  // source lines since the last committed run
    std::vector<FilterRun> m_runs;
};

}  // namespace vuna
