#pragma once

#include <cstdint>
#include <string>

#include "orvik/OrvikApi.h"

// The keyless scrambling of stored user names and passwords, shared by the configuration (which
// scrambles what it stores) and the remote-file classes (which unscramble what they are handed).
// It only keeps them from being read at a glance: anyone with this code can turn them back.
namespace Orvik {

// One keystream generator: four linear congruential variants over a 64-bit state.
class ORVIK_API KeystreamGenerator {
public:
    KeystreamGenerator(unsigned variant, std::uint8_t seed) : m_variant(variant), m_state(seed) {}
    // The value of one step; 0 for a variant outside 0 to 3 (state unchanged).
    std::uint64_t next();

private:
    unsigned m_variant;
    std::uint64_t m_state;
};

// Upper-case hexadecimal stored form of 4L + 8 digits for a text of L units; "" for "".
ORVIK_API std::u16string scramblePassword(const std::u16string& plain);
// The clear text; "" for a stored form shorter than 6 digits. Never reads past the text.
ORVIK_API std::u16string unscramblePassword(const std::u16string& stored);

// Overwrites a text that held a secret before it is released.
ORVIK_API void wipeSecret(std::u16string& text);
ORVIK_API void wipeSecret(std::string& text);

}  // namespace Orvik
