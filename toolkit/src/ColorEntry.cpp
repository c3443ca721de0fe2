/*
 * Keeps a colour with a brush and a pen that are created on first use; the entry owns both
 * handles, so those handed out become invalid when the colour changes or the entry is destroyed.
 */
#include "toolkit/ColorEntry.h"

#include "platform/drawing/Brush.h"
#include "platform/drawing/Pen.h"

namespace vuna {

ColorEntry::~ColorEntry() { Release(); }

void ColorEntry::SetColor(plat::ColorRef color) {
    if (color == m_color) return;
    Release();
    m_color = color;
}

plat::HBrush ColorEntry::GetBrush() {
    if (!m_brush) m_brush = plat::CreateSolidBrush(m_color);
    return m_brush;
}

plat::HPen ColorEntry::GetPen() {
    if (!m_pen) m_pen = plat::CreatePen(plat::PS_SOLID, 1, m_color);
    return m_pen;
}

void ColorEntry::Release() {
    if (m_brush) plat::DeleteObject(m_brush);
    if (m_pen) plat::DeleteObject(m_pen);
    m_brush = {};
    m_pen = {};
}

}  // namespace vuna
