#pragma once

#include <cstdint>

namespace plat {

// Metrics of the font selected into a device context, in pixels; height = ascent + descent.
struct TextMetric {
    int32_t height = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t internalLeading = 0;
    int32_t externalLeading = 0;
    int32_t aveCharWidth = 0;
    int32_t maxCharWidth = 0;
    int32_t weight = 0;
    bool italic = false;
};

}  // namespace plat
