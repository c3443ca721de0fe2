/*
 * Paints a gallery page in two steps, the background fill and then the derived class's Paint, so a
 * page draws only its content. The helpers below give pages DPI scaling and text output.
 */
#include "GalleryPage.h"

#include "platform/drawing/DeviceContext.h"
#include "platform/core/GdiConstants.h"
#include "platform/core/Messages.h"
#include "platform/core/MulDiv.h"
#include "platform/drawing/Painting.h"
#include "toolkit/AppearanceManager.h"

namespace vuna::gallery {

bool GalleryPage::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam, plat::LParam,
                                       plat::LResult& result, uint32_t mapId) {
    if (mapId != 0) return false;
    if (msg == plat::WM_ERASEBKGND) {
        result = 1;  // the page paints every pixel itself
        return true;
    }
    if (msg != plat::WM_PAINT) return false;
    plat::PaintStruct ps;
    if (plat::DeviceContext* dc = plat::BeginPaint(hwnd, &ps)) {
        const plat::Size size = GetPageSize();
        dc->FillSolidRect(plat::Rect::FromSize(0, 0, size.cx, size.cy), GetBackground());
        Paint(*dc);
        plat::EndPaint(hwnd, &ps);
    }
    result = 0;
    return true;
}

// At 144 DPI, 10 becomes 10 * 144 / 96 = 15; at 96 DPI the value is unchanged.
int32_t Scaled(int32_t n) {
    return plat::MulDiv(n, AppearanceManager::GetInstance().GetScreenDpi().horizontal, 96);
}

// Puts back the font, background mode and text colour it found, so labels can be mixed with other
// drawing. The manager must already hold its fonts, as the pointer is dereferenced here.
void DrawLabel(plat::DeviceContext& dc, int32_t x, int32_t y, std::u16string_view text, plat::ColorRef color,
               bool bold) {
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    const plat::HFont font = *(bold ? appearance.GetBoldFont() : appearance.GetDefaultFont());
    const plat::HFont previous = dc.SelectObject(font);
    const int32_t mode = dc.SetBkMode(plat::TRANSPARENT);
    const plat::ColorRef before = dc.SetTextColor(color);
    dc.TextOut(x, y, text);
    dc.SetTextColor(before);
    dc.SetBkMode(mode);
    dc.SelectObject(previous);
}

}  // namespace vuna::gallery
