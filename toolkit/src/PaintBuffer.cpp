#include "toolkit/PaintBuffer.h"

#include <algorithm>
#include <cstring>

#include "platform/drawing/Bitmap.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/Painting.h"
#include "toolkit/PaintSwitches.h"

namespace vuna {

namespace {

constexpr size_t kFirstCapacity = 128;

plat::HBitmap MakeBitmap(const PaintBuffer& buffer, int32_t width, int32_t height) {
    plat::DeviceContext* dc = plat::GetDC(buffer.window);
    const plat::HBitmap bitmap = plat::CreateCompatibleBitmap(dc, width, height);
    plat::ReleaseDC(buffer.window, dc);
    return bitmap;
}

// A new bitmap shows nothing of what the painted-content memory describes.
void SelectBitmap(PaintBuffer& buffer) {
    if (buffer.bitmap) ResetPaintBufferCache(buffer);
    if (!buffer.memoryDC || !buffer.bitmap) return;
    const plat::HBitmap previous = buffer.memoryDC->SelectObject(buffer.bitmap);
    if (!buffer.originalBitmap) buffer.originalBitmap = previous;
}

void DropBitmap(PaintBuffer& buffer) {
    if (!buffer.bitmap) return;
    if (buffer.memoryDC && buffer.originalBitmap) buffer.memoryDC->SelectObject(buffer.originalBitmap);
    plat::DeleteObject(buffer.bitmap);
    buffer.bitmap = {};
}

}  // namespace

PaintBuffer::~PaintBuffer() { ReleasePaintBuffer(*this); }

PaintBuffer& InitPaintBuffer(PaintBuffer& buffer, plat::Hwnd window, int32_t width, int32_t height) {
    ReleasePaintBuffer(buffer);
    buffer.next = buffer.previous = nullptr;
    buffer.line = -1;
    buffer.dirtyRect = {};
    buffer.window = window;
    buffer.width = width;
    buffer.height = height;
    buffer.lastFillColour = plat::CLR_INVALID;
    buffer.lastFillRect = {};
    if (GetPaintSwitches().lineMapDCs) {
        plat::DeviceContext* dc = plat::GetDC(window);
        buffer.memoryDC = plat::CreateCompatibleDC(dc);
        plat::ReleaseDC(window, dc);
    }
    return buffer;
}

void ReleasePaintBuffer(PaintBuffer& buffer) {
    buffer.entries.clear();
    buffer.entries.shrink_to_fit();
    buffer.count = 0;
    DropBitmap(buffer);
    if (buffer.memoryDC) {
        plat::DeleteDC(buffer.memoryDC);
        buffer.memoryDC = nullptr;
    }
    buffer.originalBitmap = {};
}

void ReassignPaintBuffer(PaintBuffer& buffer, int64_t line) {
    buffer.line = line;
    InvalidatePaintBuffer(buffer, false);
}

void InvalidatePaintBuffer(PaintBuffer& buffer, bool forgetLine) {
    buffer.dirtyRect = {0, 0, buffer.width, buffer.height};
    if (forgetLine) buffer.line = -1;
}

void AddPaintBufferDirtyRect(PaintBuffer& buffer, const plat::Rect& rect) {
    if (rect.IsEmpty()) return;
    buffer.dirtyRect = plat::Rect::Union(buffer.dirtyRect, rect);
}

bool EnsurePaintBufferBitmap(PaintBuffer& buffer) {
    if (buffer.dirtyRect.Width() < 1) return false;
    if (!buffer.bitmap) {
        // A failed creation leaves no bitmap; the next dirty paint tries again.
        buffer.bitmap = MakeBitmap(buffer, buffer.width, buffer.height);
        SelectBitmap(buffer);
    }
    return true;
}

void ResetPaintBufferCache(PaintBuffer& buffer) {
    buffer.lastFillColour = plat::CLR_INVALID;
    buffer.lastFillRect = {};
    if (!buffer.entries.empty())
        std::memset(static_cast<void*>(buffer.entries.data()), 0xFF,
                    buffer.entries.size() * sizeof(PaintedTextEntry));
}

void ResizePaintBuffer(PaintBuffer& buffer, int32_t width, int32_t height, bool keepContent) {
    if (width == buffer.width && height == buffer.height) return;
    if (!buffer.bitmap) {
        buffer.width = width;
        buffer.height = height;
    } else if (height == buffer.height && keepContent) {
        DropBitmap(buffer);
        buffer.width = width;
        buffer.bitmap = MakeBitmap(buffer, width, height);
        buffer.lastFillRect = {};
        SelectBitmap(buffer);
    } else {
        DropBitmap(buffer);
        buffer.width = width;
        buffer.height = height;
    }
    InvalidatePaintBuffer(buffer, false);
}

PaintedTextEntry& GetPaintedTextEntry(PaintBuffer& buffer, size_t index) {
    if (index >= buffer.entries.size()) {
        size_t capacity = std::max(buffer.entries.size(), kFirstCapacity);
        while (capacity <= index) capacity *= 2;
        buffer.entries.resize(capacity, PaintedTextEntry{});
    }
    buffer.count = std::max<uint64_t>(buffer.count, index + 1);
    return buffer.entries[index];
}

}  // namespace vuna
