#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/ColorRef.h"
#include "platform/drawing/GdiHandle.h"
#include "platform/core/Hwnd.h"
#include "platform/core/Rect.h"

namespace plat {
class DeviceContext;
}

namespace vuna {

// What the cell painter drew last time for one draw item of a row.
struct PaintedTextEntry {
    static constexpr size_t kTextLength = 20;
    // The first 20 characters of the item's text, not terminated when 20 long.
    char16_t text[kTextLength];
    plat::ColorRef textColor;
    plat::ColorRef backColor;
    // Characters drawn; below 0 when nothing is known, so that nothing matches.
    int32_t length;
    // Where the item stood: an entry describes the bitmap only at that place.
    int32_t left;
};

// The off-screen picture of one visible row of a tree-list. The control keeps one per visible row
// in a least-recently-used list and recycles them between lines as the list scrolls.
// User-interface thread only.
struct PaintBuffer {
    PaintBuffer() = default;
    ~PaintBuffer();
    PaintBuffer(const PaintBuffer&) = delete;
    PaintBuffer& operator=(const PaintBuffer&) = delete;

    PaintBuffer* next = nullptr;
    PaintBuffer* previous = nullptr;
    // width x height, made on demand.
    plat::HBitmap bitmap;
    // The line shown, -1 for none.
    int64_t line = -1;
    // What must be painted again, in row coordinates; empty while the bitmap is up to date.
    plat::Rect dirtyRect;
    // With LineMapDCs: a memory context with the bitmap selected for good.
    plat::DeviceContext* memoryDC = nullptr;
    // What memoryDC held before the bitmap went in, to put back before the bitmap is deleted.
    plat::HBitmap originalBitmap;
    plat::Hwnd window;
    int32_t width = 0;
    int32_t height = 0;
    // Painted-content memory, one entry per draw-item index; entries.size() is the capacity.
    uint64_t count = 0;
    std::vector<PaintedTextEntry> entries;
    // The background fill painted as the last item of the row.
    plat::ColorRef lastFillColour = plat::CLR_INVALID;
    plat::Rect lastFillRect;
};

PaintBuffer& InitPaintBuffer(PaintBuffer& buffer, plat::Hwnd window, int32_t width, int32_t height);
void ReleasePaintBuffer(PaintBuffer& buffer);
void ReassignPaintBuffer(PaintBuffer& buffer, int64_t line);
void InvalidatePaintBuffer(PaintBuffer& buffer, bool forgetLine);
void AddPaintBufferDirtyRect(PaintBuffer& buffer, const plat::Rect& rect);
// False when nothing is dirty (the bitmap is current); otherwise makes the bitmap if needed.
bool EnsurePaintBufferBitmap(PaintBuffer& buffer);
// Forgets what was painted: no remembered text, colour or fill matches any more. A new bitmap
// forgets it by itself.
void ResetPaintBufferCache(PaintBuffer& buffer);
void ResizePaintBuffer(PaintBuffer& buffer, int32_t width, int32_t height, bool keepContent);
// The painted-content entry of a draw item, the memory grown to hold it (from 128 entries by
// doubling, new entries zeroed; it never shrinks while the buffer lives).
PaintedTextEntry& GetPaintedTextEntry(PaintBuffer& buffer, size_t index);

}  // namespace vuna
