#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/ColorRef.h"
#include "platform/drawing/GdiHandle.h"
#include "platform/core/Hwnd.h"

namespace plat {
class DeviceContext;
}

namespace vuna {

struct PaintBuffer;

// A brush and a pen made for one colour, kept by the colour they were made for (-1: none).
struct GdiObjectPair {
    int32_t key = -1;
    plat::HBrush first;
    plat::HPen second;
};

// One kind of mark in the vertical scroll bars: its colour and the line ranges it marks (both
// ends included).
struct ScrollMarkerKind {
    plat::ColorRef colour = 0;
    struct Range {
        int64_t first = 0;
        int64_t last = 0;
    };
    std::vector<Range> ranges;
};

// A viewport origin to put back on a context, and the same for a context reached through a holder
// that may change it meanwhile.
struct SavedViewportOrigin {
    int32_t x = 0;
    int32_t y = 0;
    plat::DeviceContext* dc = nullptr;
};
struct SavedViewportOriginOfDC {
    int32_t x = 0;
    int32_t y = 0;
    plat::DeviceContext* const* dc = nullptr;
};

// Deletes the second object, then the first; a handle whose deletion fails is kept. The key stays.
void DeleteGdiObjectPair(GdiObjectPair& pair);
// The 50 % checker (8 x 8, one bit) as a pattern brush the caller deletes; null when none can be
// made.
plat::HBrush CreateHalftoneBrush();
// From (x1, y) to (x2, y) in the selected pen.
void DrawHorizontalLine(int32_t y, int32_t x1, int32_t x2, plat::DeviceContext& dc);
void RestoreViewportOrigin(const SavedViewportOrigin& saved);
void RestoreViewportOriginOfDC(const SavedViewportOriginOfDC& saved);
// SetFocus when the handle names a live window.
void FocusWindowIfValid(plat::Hwnd window);

// The control's row buffers form a list from the least recently used end (tail) to the most
// recently used one (head); `next` leads towards the head. Moves the buffer to the head end: a
// linked buffer keeps the count, an unlinked one that is the only member stays the only member,
// and one that is not in the list at all (no links, not the tail) is left alone. Null does nothing.
void MoveBufferToLruTail(PaintBuffer*& tail, PaintBuffer*& head, uint64_t& count, PaintBuffer* buffer);

}  // namespace vuna
