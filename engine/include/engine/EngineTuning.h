#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace vuna {

// The line engine's tuning values: process values, never saved. The automation settings store
// what they are given; the engine reads them, clamped to what it can allocate, when it starts
// such work. Worker threads read them too, hence the atomics.
struct EngineTuning {
    static inline std::atomic<std::uint64_t> FindBlockSize{2};  // MiB
    static inline std::atomic<std::uint64_t> FindBlockCount{2};
    static inline std::atomic<std::uint64_t> FindBlockDivider{4};
    static inline std::atomic<std::uint64_t> LineThreads{2};
    // KiB: the buffer of a buffered thread split; the frame copies the configured value at start-up.
    static inline std::atomic<std::uint64_t> SplitBufferSize{512};

    static constexpr std::uint64_t kMaxFindBlockSizeMiB = 1024;
    static constexpr std::uint64_t kMaxFindBlockCount = 64;

    // The values as the engine uses them: within 1 .. 1024 MiB, 2 .. 64 blocks, a divider of at
    // least 1 and at most the block size in MiB times 1024 (blocks of at least 1 KiB), and the
    // line threads within 1 .. cpuCount.
    static std::uint64_t FindBlockSizeInUse() {
        return std::clamp<std::uint64_t>(FindBlockSize.load(), 1, kMaxFindBlockSizeMiB);
    }
    static std::uint64_t FindBlockCountInUse() {
        return std::clamp<std::uint64_t>(FindBlockCount.load(), 2, kMaxFindBlockCount);
    }
    static std::uint64_t FindBlockDividerInUse() {
        return std::clamp<std::uint64_t>(FindBlockDivider.load(), 1, FindBlockSizeInUse() * 1024);
    }
    // KiB, within 1 KiB .. 1 GiB.
    static std::uint64_t SplitBufferSizeInUse() {
        return std::clamp<std::uint64_t>(SplitBufferSize.load(), 1, std::uint64_t(1) << 20);
    }
    static std::uint64_t LineThreadsInUse(std::uint64_t cpuCount) {
        return std::clamp<std::uint64_t>(LineThreads.load(), 1, std::max<std::uint64_t>(cpuCount, 1));
    }
};

}  // namespace vuna
