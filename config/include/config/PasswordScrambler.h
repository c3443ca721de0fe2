#pragma once

#include <cstdint>
#include <string>

// The keyless scrambling of stored user names and passwords. It only keeps them from being read
// at a glance in the configuration files: the program can always turn them back, so it is no
// protection against anyone who has this code.
namespace config {

// One keystream generator: four linear congruential variants over a 64-bit state.
class KeystreamGenerator {
public:
    KeystreamGenerator(unsigned variant, std::uint8_t seed) : m_variant(variant), m_state(seed) {}
    // The value of one step; 0 for a variant outside 0 to 3 (state unchanged).
    std::uint64_t Next();

private:
    unsigned m_variant;
    std::uint64_t m_state;
};

// Upper-case hexadecimal stored form of 4L + 8 digits for a text of L units; "" for "".
std::u16string ScramblePassword(const std::u16string& plain);
// The clear text; "" for a stored form shorter than 6 digits. Never reads past the text.
std::u16string UnscramblePassword(const std::u16string& stored);

}  // namespace config
