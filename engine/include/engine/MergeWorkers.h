#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace vuna {

// A merge that follows its inputs on a thread of its own for the views that show its output;
// however many views start it, one thread runs it, and it stops when the last of them stops it.
struct MergeWorkerJob {
    enum Options : std::uint32_t { kConcatenate = 1 };

    std::u16string outputPath;
    std::vector<std::u16string> inputs;
    std::vector<std::u16string> patterns;  // time-stamp patterns tried on each input
    std::u16string encodingName = u"UTF8";
    std::uint32_t options = 0;
    std::int32_t idleTimeout = 1000;
    std::atomic<std::uint8_t> stop{0};  // the merge's stop flag
    // Read by the merge when it starts: a cleared merge writes only what its inputs gain from then on.
    std::atomic<bool> cleared{false};
    // Written by the merge: 20 once every input is open, then up to 100 by what was read.
    std::atomic<std::uint16_t> progress{0};
    std::atomic<bool> finished{false};  // the merge has returned
    bool result = false;                // written by the merge thread before finished
    std::u16string error;               // likewise

    std::thread thread;  // the running merge; written under the registry's lock
};

// Starts the job's thread on the first start, else counts one more user. The registry owns a job
// from its first start: the last StopMergeWorker deletes it (it must come from new). A thread that
// cannot be created raises std::system_error (resource temporarily unavailable); the job then
// stays the caller's.
bool StartMergeWorker(MergeWorkerJob* job);
// Counts one user less; the last one stops the merge, waits for its thread and deletes the job.
// Never from the merge thread.
bool StopMergeWorker(MergeWorkerJob* job);
// Stops and waits for the job's merge, sets its cleared flag and starts the merge again, for
// every view of it. False for a job the registry does not hold; raises std::system_error as
// StartMergeWorker does (the job then has no thread until the next restart).
bool RestartMergeWorker(MergeWorkerJob* job, bool cleared);
// The number of users of the job; 0 for a job the registry does not hold.
std::int32_t MergeWorkerUseCount(const MergeWorkerJob* job);

}  // namespace vuna
