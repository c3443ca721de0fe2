#pragma once

#include <cstdint>

namespace vuna {

enum eBlockFlags : std::uint32_t {
    eBlock_First = 1,       // first block of a range: text starts at startOffset
    eBlock_Wrapped = 4,     // block of the second range, before the start position
    eBlock_LastOfFile = 8,  // last block of the forward range, reaches the end of the file
    eBlock_NoJoin = 16,     // first block of the wrapped range: joins nothing
};

// One entry of a provider's block plan.
struct BlockDescriptor {
    std::uint32_t blockIndex = 0;   // file offset / block size
    std::uint32_t startOffset = 0;  // first byte of the range inside the block
    std::uint32_t size = 0;         // bytes of the block that belong to the range
    std::uint32_t flags = 0;        // eBlockFlags
};

}  // namespace vuna
