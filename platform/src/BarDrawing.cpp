#include "BarDrawing.h"

#include "platform/DeviceContext.h"
#include "platform/Painting.h"
#include "platform/Window.h"

namespace plat::detail {

namespace {

Size Measure(Hwnd hwnd, std::u16string_view text) {
    DeviceContext* dc = GetDC(Hwnd());
    SelectBarFont(hwnd, *dc);
    Size size{};
    dc->GetTextExtentPoint32(text, &size);
    ReleaseDC(Hwnd(), dc);
    return size;
}

}  // namespace

int32_t BarTextHeight(Hwnd hwnd) {
    return Measure(hwnd, u"Ag").cy;
}

int32_t BarTextWidth(Hwnd hwnd, std::u16string_view text) {
    return Measure(hwnd, text).cx;
}

void SelectBarFont(Hwnd hwnd, DeviceContext& dc) {
    if (HFont font = GetFont(hwnd)) {
        dc.SelectObject(font);
    }
}

}  // namespace plat::detail
