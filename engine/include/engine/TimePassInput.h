#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/TimestampFormat.h"
#include "engine/WorkTuning.h"

namespace vuna {

// How a time-stamp pass cuts the file: DataProvider blocks, chunks and the ring.
struct TimePassPlan {
    std::uint64_t blockSize = 0;  // bytes
    std::uint64_t chunkSize = 0;
    std::int32_t splitDepth = 0;
    std::uint32_t blockCount = 2;

    // Blocks of size MiB, chunks of a divider-th of them, split depth divider, blocks in the ring.
    static TimePassPlan FromTuning(const WorkTuning& tuning);
};

// What a time-stamp pass reads: the section of a file and a copy of its time-stamp format.
template <class CharT>
struct TimePassInput {
    std::string path;
    std::uint64_t bomLength = 0;
    std::atomic<bool>* ownerFlag = nullptr;  // the file's mirror flag
    std::int64_t sectionStart = 0;
    std::int64_t size = 0;  // of the section; 0 reads nothing
    TimestampFormat<CharT> format;
    const std::atomic<std::uint8_t>* cancel = nullptr;
    TimePassPlan plan;
};

}  // namespace vuna
