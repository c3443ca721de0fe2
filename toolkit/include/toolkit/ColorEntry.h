#pragma once

#include "platform/core/ColorRef.h"
#include "platform/drawing/GdiHandle.h"

namespace vuna {

// A colour with its brush and pen, made on first use and kept, so that painting code never
// creates or deletes them. The owner (the appearance manager) releases them.
class ColorEntry {
public:
    ColorEntry() = default;
    explicit ColorEntry(plat::ColorRef color) : m_color(color) {}
    ~ColorEntry();
    ColorEntry(const ColorEntry&) = delete;
    ColorEntry& operator=(const ColorEntry&) = delete;

    plat::ColorRef GetColor() const { return m_color; }
    // A new colour drops the brush and pen of the old one; the same colour keeps them.
    void SetColor(plat::ColorRef color);
    plat::HBrush GetBrush();
    // PS_SOLID, one pixel wide.
    plat::HPen GetPen();
    // Whether the brush or pen has been made (they are kept until the colour changes).
    bool HasBrush() const { return bool(m_brush); }
    bool HasPen() const { return bool(m_pen); }
    void Release();

private:
    plat::ColorRef m_color = 0;
    plat::HBrush m_brush;
    plat::HPen m_pen;
};

}  // namespace vuna
