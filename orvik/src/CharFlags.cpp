/*
 * Fills a 256-entry table of character flags at compile time by expanding flagsOf over the codes 0
 * to 255 through nested macros.
 */
#include "orvik/CharFlags.h"

namespace {

// Codes outside these cases, such as those above 'z', get 0. For example 'b' gives 0xAC8, but 'h'
// gives 0xAC0.
constexpr std::int32_t flagsOf(int c) {
    if (c == 0) return 0x20;
    if (c == '\n') return 0x10;
    if (c >= '0' && c <= '9') return 0x09;
    if (c >= 'a' && c <= 'f') return 0xAC8;
    if (c >= 'g' && c <= 'z') return 0xAC0;
    if (c >= 'A' && c <= 'F') return 0xD48;
    if (c >= 'G' && c <= 'Z') return 0xD40;
    return 0;
}

}  // namespace

#define ORVIK_FLAGS_4(c) flagsOf(c), flagsOf((c) + 1), flagsOf((c) + 2), flagsOf((c) + 3)
#define ORVIK_FLAGS_16(c) \
    ORVIK_FLAGS_4(c), ORVIK_FLAGS_4((c) + 4), ORVIK_FLAGS_4((c) + 8), ORVIK_FLAGS_4((c) + 12)
#define ORVIK_FLAGS_64(c) \
    ORVIK_FLAGS_16(c), ORVIK_FLAGS_16((c) + 16), ORVIK_FLAGS_16((c) + 32), ORVIK_FLAGS_16((c) + 48)

// constinit rejects run-time initialisation, so other static initialisers can already read the
// table.
constinit const std::int32_t g_flags[256] = {ORVIK_FLAGS_64(0), ORVIK_FLAGS_64(64), ORVIK_FLAGS_64(128),
                                             ORVIK_FLAGS_64(192)};

#undef ORVIK_FLAGS_64
#undef ORVIK_FLAGS_16
#undef ORVIK_FLAGS_4
