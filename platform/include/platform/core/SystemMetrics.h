#pragma once

#include <cstdint>

namespace plat {

// System metrics indexes, with their customary values.
constexpr int32_t SM_CXSCREEN = 0;
constexpr int32_t SM_CYSCREEN = 1;
constexpr int32_t SM_CXVSCROLL = 2;
constexpr int32_t SM_CYHSCROLL = 3;
constexpr int32_t SM_CYCAPTION = 4;
constexpr int32_t SM_CXICON = 11;
constexpr int32_t SM_CYICON = 12;
constexpr int32_t SM_CYMENU = 15;
constexpr int32_t SM_CXEDGE = 45;
constexpr int32_t SM_CYEDGE = 46;
constexpr int32_t SM_CXSMICON = 49;
constexpr int32_t SM_CYSMICON = 50;

// Sizes of a standard desktop at 96 DPI, scaled to the screen DPI; 0 for an unknown index.
int32_t GetSystemMetrics(int32_t index);

}  // namespace plat
