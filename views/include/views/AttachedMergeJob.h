#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vuna {

// A merge that writes the file a view shows, run on a thread of its own for as long as a view
// shows it (MergeWorkerTable counts the views). Clear restarts it so that only what the inputs
// gain from then on is written; Resume restarts it from the inputs' beginnings.
struct AttachedMergeJob {
    // What runs on the job's thread: it must return soon after stop is set.
    using Body = std::function<void(AttachedMergeJob&)>;

    // The merge's parts, read by the body.
    std::u16string outputPath;
    std::u16string encodingName = u"UTF8";
    std::vector<std::u16string> inputs;
    std::vector<std::u16string> patterns;  // time-stamp patterns tried on each input
    uint8_t mode = 0;                      // 1 concatenate, 0 merge by time stamp
    int32_t idleTimeout = 1000;

    std::atomic<uint8_t> stop{0};
    // Written by the merge: 20 once every input is open, then up to 100 by what was read.
    std::atomic<uint16_t> progress{0};
    // Set by Clear, cleared by Resume; the body reads it when it starts.
    std::atomic<bool> cleared{false};
    // Null: no merge runs, and Clear and Resume act on the view's line file alone.
    Body body;

    // Written by the merge thread, read once it has been joined.
    bool result = false;
    std::u16string error;

    // The running merge; written under the worker table's lock.
    std::unique_ptr<std::thread> thread;
};

}  // namespace vuna
