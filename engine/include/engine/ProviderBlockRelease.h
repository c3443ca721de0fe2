#pragma once

#include "engine/Chunk.h"

namespace vuna {

// Gives a chunk back: implemented by the block that holds its text and by the provider.
template <class CharT>
class ProviderBlockRelease {
public:
    virtual bool ReleaseChunk(Chunk<CharT>* chunk) = 0;

protected:
    ~ProviderBlockRelease() = default;
};

}  // namespace vuna
