#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/BufferedFileWriter.h"
#include "engine/MergeInfoBase.h"

namespace vuna {

// Several log files written into one output: interleaved by the time stamps a pattern finds in
// them (a line without a stamp travels with the stamped line before it, equal stamps in input
// order), or concatenated. A following job keeps merging what is appended to its inputs until its
// stop flag is set. Built by its owner, run once by RunMerge on the caller's thread.
struct MergeJob {
    static constexpr std::size_t kWriterCapacity = 10485760;

    struct Input {
        std::u16string folder;
        std::u16string name;
        std::uint64_t size = 0;
        std::u16string prefix;  // written in front of every line of this file
        std::u16string FullPath() const;
    };

    std::vector<std::u16string> patterns;  // for each input the first that fits its first MiB
    std::vector<Input> inputs;
    std::int32_t idleTimeout = 1000;  // ms an input may not advance before it is set aside
    std::u16string outputPath;
    std::u16string encodingName = u"UTF8";  // code page of narrow inputs
    bool follow = false;
    bool startAtEnd = false;
    std::uint8_t mode = 0;  // 1 concatenate, 0 merge
    std::atomic<std::uint8_t>* stop = nullptr;
    std::uint64_t totalSize = 0;
    std::atomic<std::uint16_t>* progress = nullptr;
    // Why the job failed, for the caller to show; empty after a success.
    std::u16string error;

    std::unique_ptr<BufferedFileWriter> writer;
    std::vector<std::unique_ptr<MergeInfoBase>> active;
    std::vector<std::unique_ptr<MergeInfoBase>> waiting;

    static bool Prepare(MergeJob& job);
    static bool MergeInputs(MergeJob& job);
    static bool Concatenate(MergeJob& job);

    bool stopped() const { return stop && stop->load(std::memory_order_relaxed) != 0; }
};

// Fills every field of the job for a new run: its own copies of the inputs and patterns, nothing
// processed, no results, and a writer with its buffer but no file yet (RunMerge creates the
// output). Returns the job.
MergeJob& InitMergeJob(MergeJob& job, std::u16string outputPath, std::vector<MergeJob::Input> inputs,
                       std::vector<std::u16string> patterns, std::u16string encodingName, bool follow,
                       bool startAtEnd, std::uint8_t mode, std::int32_t idleTimeout,
                       std::atomic<std::uint16_t>* progress, std::atomic<std::uint8_t>* stop);

// Prepares and runs the job, then closes its writer. False when nothing could be merged, the job
// was stopped or a write failed (job.error says which).
bool RunMerge(MergeJob& job);

}  // namespace vuna
