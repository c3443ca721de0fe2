#pragma once

#include <cstddef>
#include <optional>

namespace plat {

// The drawing objects (fonts, brushes, pens, bitmaps, regions, icons, image lists) alive in the
// process: what the program compares with its limits on graphics objects.
size_t GetLiveDrawingObjectCount();

namespace test {
// Makes GetLiveDrawingObjectCount answer count; nullopt counts again.
void SetLiveDrawingObjectCount(std::optional<size_t> count);
}  // namespace test

}  // namespace plat
