#pragma once

#include <cstdint>

#include "orvik/OrvikApi.h"

// The Blowfish block cipher (16 rounds, 64-bit blocks). Blocks are read and written as two
// big-endian 32-bit halves, left half first: the byte order of the published test vectors.

// 18 subkeys and four substitution boxes. Callers keep it on their stack and wipe it after use.
struct blowfish_key_schedule {
    std::uint32_t p[18];
    std::uint32_t s[4][256];
};

// Fills the schedule from the key; key bytes are read cyclically, so bytes past the 72nd have no
// effect. A key must have at least one byte: with keyLength 0 the schedule is cleared to zeros
// and must not be used.
ORVIK_C_API void blowfish_key_setup(const unsigned char* key, blowfish_key_schedule* schedule,
                                    std::uint64_t keyLength);

// One 8-byte block; input and output may be the same buffer.
ORVIK_C_API void blowfish_encrypt(const unsigned char* input, unsigned char* output,
                                  const blowfish_key_schedule* schedule);
ORVIK_C_API void blowfish_decrypt(const unsigned char* input, unsigned char* output,
                                  const blowfish_key_schedule* schedule);
