#pragma once

#include <cstdint>

namespace vuna {

template <class CharT>
class ProviderBlockRelease;

// One stretch of whole lines that one worker processes at a time. The text lies in a block's
// buffer (or, for a line joined across blocks, in the block's join buffer) and stays valid until
// the chunk is given back with DataProvider::ReleaseChunk.
//
// text[length] is always 0: the line feed after the chunk was overwritten, and it is not counted,
// so a chunk holds one line more than it has line feeds. A CR before that line feed stays.
template <class CharT>
struct Chunk {
    CharT* text = nullptr;
    Chunk* next = nullptr;  // link of the queue that holds the chunk
    // File position of text (after the byte-order mark when the chunk starts the file).
    std::int64_t position = 0;
    std::int64_t length = 0;  // in characters
    ProviderBlockRelease<CharT>* owner = nullptr;
    ProviderBlockRelease<CharT>* releaseTarget = nullptr;
    std::uint8_t valid = 0;     // 1 for line-aligned chunks
    std::uint8_t final = 0;     // the chunk lies in the wrapped range (before the start position)
    std::int64_t sequence = 0;  // given by NextChunk: 0, 1, 2, ... in file order of the plan
};

}  // namespace vuna
