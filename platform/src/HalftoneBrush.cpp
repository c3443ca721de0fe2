#include "platform/HalftoneBrush.h"

#include <cstdint>

#include "platform/Bitmap.h"
#include "platform/Brush.h"
#include "platform/DeviceContext.h"
#include "platform/GdiConstants.h"
#include "platform/Painting.h"

namespace plat {

HBrush HalftoneBrush::Get() {
    static const HBrush brush = [] {
        // Monochrome rows are padded to 16 bits.
        const uint16_t rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
        uint8_t bits[16];
        for (int i = 0; i < 8; ++i) {
            bits[2 * i] = uint8_t(rows[i]);
            bits[2 * i + 1] = 0;
        }
        HBitmap pattern = CreateBitmap(8, 8, 1, 1, bits);
        HBrush made = CreatePatternBrush(pattern);
        DeleteObject(pattern);
        return made;
    }();
    return brush;
}

bool HalftoneBrush::InvertBar(Hwnd hwnd, const Rect& bar) {
    DeviceContext* dc = GetDC(hwnd);
    if (!dc || !hwnd) {
        ReleaseDC(hwnd, dc);
        return false;
    }
    const HBrush previous = dc->SelectObject(Get());
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SetBkColor(RGB(255, 255, 255));
    dc->PatBlt(bar.left, bar.top, bar.Width(), bar.Height(), PATINVERT);
    dc->SelectObject(previous);
    ReleaseDC(hwnd, dc);
    return true;
}

}  // namespace plat
