#pragma once

#include <array>
#include <cstdint>

namespace vuna {

// One single-byte code page as loaded from its mapping file.
struct CodePageTable {
    struct Forward {
        std::uint16_t byte;
        std::uint16_t code;  // UTF-16 unit of the byte; 0 = unmapped
    };
    struct Reverse {
        std::uint16_t code;
        std::uint16_t byte;
    };

    std::array<Forward, 256> forward{};
    std::array<Reverse, 256> reverse{};  // the first reverseCount pairs, sorted by code
    std::uint32_t reverseCount = 0;
    // Lowest byte whose code is not the byte itself (256 when all are); lower units encode as is.
    std::uint32_t identityPrefix = 0;
};

}  // namespace vuna
