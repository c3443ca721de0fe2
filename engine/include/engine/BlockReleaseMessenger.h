#pragma once

#include "engine/Chunk.h"

namespace vuna {

template <class CharT>
class ReadBlock;

// What a ReadBlock needs of its provider.
template <class CharT>
class BlockReleaseMessenger {
public:
    // The block has lost its last reference and may be filled again.
    virtual void BlockFreed(ReadBlock<CharT>* block) = 0;
    // A chunk record from the free list, or a new zeroed one.
    virtual Chunk<CharT>* GetChunkRecord() = 0;

protected:
    ~BlockReleaseMessenger() = default;
};

}  // namespace vuna
