#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vuna {

// Draws indices of the log view's named colours so that each differs from the 32 drawn before it.
// Uses the C library's rand() as the program has seeded it (or not). User-interface thread only.
class RandomColorPicker {
public:
    static constexpr int64_t kColorCount = 139;
    static constexpr size_t kRecentCount = 32;

    RandomColorPicker();
    // The program's one picker.
    static RandomColorPicker& GetInstance();

    // 0 to 138.
    int64_t Pick();

private:
    std::array<int64_t, kRecentCount> m_recent;
    int64_t m_next = 0;
};

}  // namespace vuna
