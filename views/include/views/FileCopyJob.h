#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/TracedCriticalSection.h"
#include "orvik/PerformanceTimer.h"

namespace vuna {

// The progress of one file copy, shared by the copying thread (which writes it in
// CopyProgressRoutine) and the user-interface thread (which shows it and may ask to cancel).
struct FileCopyJob {
    TracedCriticalSection lock;
    int32_t percent VUNA_GUARDED_BY(lock) = 0;
    int64_t total VUNA_GUARDED_BY(lock) = 0;
    int64_t transferred VUNA_GUARDED_BY(lock) = 0;
    int64_t remaining VUNA_GUARDED_BY(lock) = 0;
    std::u16string throughput VUNA_GUARDED_BY(lock);
    ::PerformanceTimer stopwatch VUNA_GUARDED_BY(lock){true};
    std::atomic<bool> cancel{false};
    std::atomic<bool> finished{false};
};

// The copy's answers to each chunk.
constexpr int32_t kCopyContinue = 0;
constexpr int32_t kCopyCancel = 1;

// After each chunk: the counts, the percentage (100 for an empty file) and the throughput text
// into the job; kCopyCancel once the job's cancel is set.
int32_t CopyProgressRoutine(int64_t total, int64_t transferred, FileCopyJob& job);

// Copies source to target in chunks, calling CopyProgressRoutine after each; stops when it
// answers kCopyCancel or cancel (may be null) is set. The copy is written beside target and
// renamed over it once complete and flushed, with the source's mode (made writable for the
// owner) and times, so a failure or a cancel leaves no partial target and an existing target
// whole. result and the return value: whether the copy and the mode change both succeeded. The
// job's finished flag is set at the end in any case.
bool CopyFileWithProgress(bool& result, const std::string& source, const std::string& target,
                          FileCopyJob& job, const std::atomic<bool>* cancel);

// A pause after every chunk of every copy, for pictures of the progress (0 none).
void SetCopyPausePerChunk(uint32_t milliseconds);

// Byte counts of the copy progress: "%d B" up to 1024, "%d kB" up to 2^20, "%0.1f MB" up to
// 2^30, else "%0.2f GB".
std::u16string FormatCopyBytes(int64_t bytes);
// "%d %% (%s) done\r\n%s remaining%s" of the job, read under its lock.
std::u16string FormatCopyProgress(FileCopyJob& job);

// Whether both paths name one existing file (device and inode, through links and any spelling).
bool IsSameFile(const std::string& a, const std::string& b);

}  // namespace vuna
