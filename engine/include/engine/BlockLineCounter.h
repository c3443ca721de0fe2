#pragma once

#include <cstddef>
#include <cstdint>

namespace vuna {

// What one pass over a block's text finds. Offsets are in bytes from the start of the text.
struct BlockLineCount {
    std::uint32_t lineFeeds = 0;
    std::int64_t firstLineFeed = -1;  // -1 when the text holds none
    std::int64_t lastLineFeed = -1;
    // Longest run of bytes between two line feeds (the line feeds not counted); the text before
    // the first and after the last line feed count as runs too, since they are parts of lines.
    std::uint32_t longest = 0;
    bool hasNul = false;
    bool endsWithLineFeed = false;  // the last unit is a line feed (false for empty text)
};

// The engine's hottest loop: counts the line feeds of a block in one SIMD pass (SSE2, AVX2 when
// the processor has it). The wide form works on UTF-16 little-endian units; a trailing odd byte
// is no unit and makes the text not end with a line feed.
class BlockLineCounter {
public:
    static BlockLineCount Count8(const std::uint8_t* text, std::size_t bytes);
    static BlockLineCount Count16(const std::uint8_t* text, std::size_t bytes);

    // Which implementation runs: "avx2", "sse2" or "portable".
    static const char* Implementation();
    // Forces the SSE2 path (benchmarks compare the two); false restores the run-time choice.
    static void ForceBaseline(bool force);
};

}  // namespace vuna
