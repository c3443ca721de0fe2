#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace vuna {

// A merge that runs on a thread of its own for the views that show its output; however many views
// start it, one thread runs it, and it stops when the last of them stops it.
struct MergeWorkerJob {
    enum Options : std::uint32_t { kConcatenate = 1, kFollow = 2, kStartAtEnd = 4 };

    std::u16string outputPath;
    std::vector<std::u16string> inputs;
    std::vector<std::u16string> patterns;
    std::u16string encodingName = u"UTF8";
    std::uint32_t options = 0;
    std::int32_t idleTimeout = 1000;
    std::atomic<std::uint8_t> stop{0};  // the merge's stop flag
    std::atomic<bool> finished{false};  // the merge has returned
    bool result = false;                // written by the merge thread before finished
    std::u16string error;               // likewise

    std::thread thread;
    bool deleteWhenDone = false;  // set and read by the merge thread only
};

// Starts the job's thread on the first start, else counts one more user. The registry owns a job
// from its first start: the last StopMergeWorker deletes it (it must come from new).
bool StartMergeWorker(MergeWorkerJob* job);
// Counts one user less; the last one stops the merge, waits for its thread and deletes the job.
// Called from the merge thread itself it does not wait: the thread deletes the job when it ends.
bool StopMergeWorker(MergeWorkerJob* job);

}  // namespace vuna
