#pragma once

#include <cstdint>

namespace vuna {

class VirtualLineFile;

// Construction settings of a line file, copied whole into it.
struct OpenSettings {
    bool mirror = true;              // read a network file through a local mirror while set
    bool mirrorChoice = true;        // the caller's choice; restores mirror after a reload
    bool backgroundPassOff = false;  // do not analyse the remaining blocks in the background
    bool allowForcedReload =
        false;  // a change check may turn a change older than the reload timeout into a reload
    std::uint32_t pageSize = 262144;
    std::uint32_t blockSize = 131072;         // half the page
    std::int32_t updateInterval = 250;        // ms between two checks of the file; -1 waits without limit
    VirtualLineFile* updateSource = nullptr;  // a file whose changes this one follows
    // Bytes of an unterminated appended line the runtime filter holds; a longer line is decided
    // by its head of this many bytes.
    std::uint64_t pendingLineLimit = 64u << 20;
};

}  // namespace vuna
