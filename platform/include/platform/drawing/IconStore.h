#pragma once

#include <cstdint>
#include <vector>

#include "platform/drawing/GdiHandle.h"

namespace plat {

// The program's icons by resource id. The pictures are generated: each id gets its own colour and
// mark, drawn at the size asked for, and the ids of disabled looks get a grey, faded picture of the
// icon they belong to.
class IconStore {
public:
    // A new icon of size x size pixels the caller destroys (DestroyIcon); null for an unknown id or
    // a size outside 1..256.
    static HIcon Load(uint32_t id, int32_t size);
    static bool Has(uint32_t id);
    // Every id the store knows, ascending.
    static std::vector<uint32_t> Ids();
    // Whether the id names a disabled look.
    static bool IsDisabledLook(uint32_t id);
};

}  // namespace plat
