#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/ColorRef.h"
#include "platform/core/Rect.h"

namespace plat {

enum class DrawKind : uint8_t {
    FillRect,
    FrameRect,
    FillRgn,
    FrameRgn,
    PatBlt,
    BitBlt,
    Line,
    Polyline,
    Polygon,
    Rectangle,
    DrawEdge,
    ExtTextOut,
    DrawText,
    SetPixel,
    ImageList,
};

// One drawing operation as the context did it: rectangles in device coordinates (the affected area
// before clipping), the text as drawn (prefixes removed, elided).
struct DrawRecord {
    DrawKind kind = DrawKind::FillRect;
    Rect rect;
    std::u16string text;
    // The fill, pen or text colour; CLR_INVALID where none applies.
    ColorRef color = CLR_INVALID;
    // The background colour for text and pattern operations; CLR_INVALID where none applies.
    ColorRef bkColor = CLR_INVALID;
    // Format, options, raster operation or image index, as the call had them.
    uint32_t flags = 0;
};

// What a device context drew, for tests that check drawing without depending on how fonts
// rasterise. A context records only while a log is attached (DeviceContext::SetDrawLog).
class DrawLog {
public:
    void Add(DrawRecord record) { m_records.push_back(std::move(record)); }
    const std::vector<DrawRecord>& Records() const { return m_records; }
    void Clear() { m_records.clear(); }
    // The records of one kind, in order.
    std::vector<DrawRecord> OfKind(DrawKind kind) const;

private:
    std::vector<DrawRecord> m_records;
};

}  // namespace plat
