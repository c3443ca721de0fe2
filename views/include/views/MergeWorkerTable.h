#pragma once

#include <cstdint>
#include <map>

#include "engine/TracedCriticalSection.h"
#include "orvik/ThreadAnnotations.h"
#include "views/AttachedMergeJob.h"

namespace vuna {

// The process-wide table of the merge jobs that views show, with the number of views of each:
// the first registration starts the job's thread, the last release stops and joins it and
// destroys the job. User-interface thread; the merge threads never call it.
class MergeWorkerTable {
public:
    static MergeWorkerTable& Instance();

    // A job new to the table becomes the table's (it must come from new) and its thread starts;
    // a known one counts one view more. A thread that cannot be created raises std::system_error
    // (resource temporarily unavailable); the job is then not in the table and stays the caller's.
    void Register(AttachedMergeJob* job);
    // Stops and joins a running merge, sets the cleared flag to cleared and starts the merge
    // again; raises std::system_error as Register does (the job then has no thread).
    void Restart(AttachedMergeJob* job, bool cleared);
    // One view less; the last stops and joins the merge and destroys the job.
    void Release(AttachedMergeJob* job);
    // 0 for a job not in the table.
    int32_t UseCount(const AttachedMergeJob* job);

private:
    MergeWorkerTable() = default;
    void StartThread(AttachedMergeJob* job) VUNA_REQUIRES(m_lock);
    static void StopThread(AttachedMergeJob* job);

    TracedCriticalSection m_lock{true};
    std::map<const AttachedMergeJob*, int32_t> m_uses VUNA_GUARDED_BY(m_lock);
};

}  // namespace vuna
