/*
 * Measures text and prepares a device context for bars, both with the window's own font, so that
 * measured sizes fit what is painted later.
 */
#include "BarDrawing.h"

#include "platform/drawing/DeviceContext.h"
#include "platform/core/GdiConstants.h"
#include "platform/drawing/Painting.h"
#include "platform/core/SysColor.h"
#include "platform/windows/Window.h"

namespace plat::detail {

namespace {

// Uses a device context obtained for the null window, so sizes are available outside painting. The
// font must be selected before the extent is taken; without one the context's current font counts.
Size Measure(Hwnd hwnd, std::u16string_view text) {
    DeviceContext* dc = GetDC(Hwnd());
    if (HFont font = GetFont(hwnd)) {
        dc->SelectObject(font);
    }
    Size size{};
    dc->GetTextExtentPoint32(text, &size);
    ReleaseDC(Hwnd(), dc);
    return size;
}

}  // namespace

int32_t BarTextHeight(Hwnd hwnd) { return Measure(hwnd, u"Ag").cy; }

int32_t BarTextWidth(Hwnd hwnd, std::u16string_view text) { return Measure(hwnd, text).cx; }

void PrepareBarPaint(Hwnd hwnd, DeviceContext& dc, int32_t background) {
    if (HFont font = GetFont(hwnd)) {
        dc.SelectObject(font);
    }
    if (background >= 0) {
        dc.FillSolidRect(GetClientRect(hwnd), GetSysColor(background));
    }
    dc.SetBkMode(TRANSPARENT);
}

}  // namespace plat::detail
