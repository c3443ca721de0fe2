#pragma once

#include <cstdint>

namespace vuna {

// One block of the section in the block table. Packed to 33 bytes: the line-information cache
// stores the table as it is, little endian.
#pragma pack(push, 1)
struct BlockEntry {
    enum : std::uint8_t {
        kFull = 1,          // the block holds block-size bytes
        kEstimate = 2,      // not analysed yet; lineEnds is an estimate
        kUnterminated = 4,  // the block does not end with a line feed
        kHasNul = 8,        // the block holds NUL characters
    };

    std::int64_t first = -1;      // line ends before the block: the line holding its first byte
    std::int64_t firstTime = -1;  // first time stamp in the block, -1 none
    std::uint32_t lineEnds = 0;
    std::uint32_t firstLineOffset = UINT32_MAX;  // first line start inside the block; -1 none
    std::uint32_t checksum = 0;
    std::uint32_t longest = 0;  // longest line seen in the block, in bytes
    std::uint8_t flags = kEstimate;

    bool IsEstimate() const { return (flags & kEstimate) != 0; }
    bool IsFull() const { return (flags & kFull) != 0; }
    bool HasLineStart() const { return firstLineOffset != UINT32_MAX; }
};
#pragma pack(pop)

static_assert(sizeof(BlockEntry) == 33, "the cache file layout depends on it");

}  // namespace vuna
