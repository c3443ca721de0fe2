#pragma once

#include <atomic>
#include <cstdint>

namespace vuna {

// The process-wide mask of the features used, kept across runs in the configuration's
// FeatureBits. Features add their bits from any thread.
class FeatureUsage {
public:
    // Set in a 32-bit build of the program, clear in a 64-bit one.
    static constexpr uint32_t kThirtyTwoBitBuild = 0x100000;
    // A VBScript macro ran; a .NET macro ran.
    static constexpr uint32_t kVbsMacro = 0x800;
    static constexpr uint32_t kDotNetMacro = 0x1000;

    static void Add(uint32_t bits);
    static void Remove(uint32_t bits);
    static uint32_t Bits();
    // The stored mask of earlier runs merged in, and the build's own bit set to what this
    // program is.
    static void MergeStored(uint32_t stored);

private:
    static std::atomic<uint32_t>& Mask();
};

}  // namespace vuna
