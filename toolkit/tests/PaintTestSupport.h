#pragma once

#include <map>
#include <string>

#include "ToolkitTestSupport.h"
#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Brush.h"
#include "platform/drawing/DeviceContext.h"
#include "toolkit/ThemeColors.h"

namespace vuna::test {

// A memory context with a bitmap of its own, filled with one colour.
class Canvas {
public:
    Canvas(int32_t width, int32_t height, plat::ColorRef fill = 0xFFFFFF)
        : m_dc(plat::CreateCompatibleDC(nullptr)),
          m_bitmap(plat::CreateBitmap(width, height, 1, 32, nullptr)),
          m_previous(m_dc->SelectObject(m_bitmap)) {
        m_dc->FillSolidRect({0, 0, width, height}, fill);
    }
    ~Canvas() {
        m_dc->SelectObject(m_previous);
        plat::DeleteDC(m_dc);
        plat::DeleteObject(m_bitmap);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    plat::DeviceContext& Dc() { return *m_dc; }
    plat::ColorRef At(int32_t x, int32_t y) const { return m_dc->GetPixel(x, y); }

private:
    plat::DeviceContext* m_dc;
    plat::HBitmap m_bitmap;
    plat::HBitmap m_previous;
};

// The pixels of an area as rows of characters, one per colour of the key; '?' for any other.
inline std::string Art(const plat::DeviceContext& dc, const plat::Rect& area,
                       const std::map<plat::ColorRef, char>& key) {
    std::string out;
    for (int32_t y = area.top; y < area.bottom; ++y) {
        for (int32_t x = area.left; x < area.right; ++x) {
            const auto it = key.find(dc.GetPixel(x, y));
            out += it == key.end() ? '?' : it->second;
        }
        out += '\n';
    }
    return out;
}

// The bounding box of the pixels that differ from the background; empty when none does.
inline plat::Rect InkBox(const plat::DeviceContext& dc, const plat::Rect& area, plat::ColorRef background) {
    plat::Rect box;
    for (int32_t y = area.top; y < area.bottom; ++y) {
        for (int32_t x = area.left; x < area.right; ++x) {
            if (dc.GetPixel(x, y) != background) box = plat::Rect::Union(box, {x, y, x + 1, y + 1});
        }
    }
    return box;
}

inline plat::ColorRef ThemeColor(size_t entry) {
    return AppearanceManager::GetInstance().GetThemeColors()[entry].GetColor();
}

}  // namespace vuna::test
