/*
 * Paints the program's icons, one block of rows for each icon size, on the menu background. The
 * window answers WM_PAINT by handing a device context and its client area to m_painter, if one is
 * set, and passes messages it does not know to the base window. PaintImages has the signature such
 * a painter is called with, and takes brush, colours and image lists from the shared
 * AppearanceManager.
 */
#include "app/frame/IconViewWindow.h"

#include "platform/core/GdiConstants.h"
#include "platform/core/Messages.h"
#include "platform/drawing/ImageList.h"
#include "platform/drawing/Painting.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {

void IconViewWindow::PaintImages(plat::DeviceContext& dc, const plat::Rect& client) {
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    dc.FillRect(client, appearance.GetMenuBrush());
    const plat::ColorRef background = appearance.GetPaletteColor(0);
    const plat::ColorRef blend = appearance.GetPaletteColor(13);
    int32_t y = client.top;
    for (const int32_t size : {16, 20, 24, 32, 48}) {
        // A size without an image list counts as an empty one and draws nothing.
        plat::HImageList* list = appearance.GetImageListForSize(size);
        const int32_t count = list ? plat::ImageList_GetImageCount(*list) : 0;
        int32_t x = client.left;
        for (int32_t i = 0; i < count; ++i) {
            // Breaks the row when the icon itself would cross the right edge, not its cell. The
            // first icon of a row is exempt: in a client narrower than one icon it is still drawn,
            // and a new row is not started again and again.
            if (x > client.left && x + size > client.right) {
                x = client.left;
                y += kCell;
            }
            plat::ImageList_DrawEx(*list, i, &dc, x, y, size, size, background, blend, plat::ILD_TRANSPARENT);
            x += kCell;
        }
        // The next size starts on a row of its own, also after an empty list.
        y += kCell;
    }
}

bool IconViewWindow::ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam,
                                          plat::LParam lParam, plat::LResult& result, uint32_t mapId) {
    switch (msg) {
        case plat::WM_CREATE:
            result = 1;
            return true;
        case plat::WM_PAINT: {
            plat::PaintStruct ps;
            // BeginPaint also marks the area as painted, so it runs even without a painter;
            // otherwise Windows would keep sending WM_PAINT. EndPaint must follow each successful
            // BeginPaint.
            if (plat::DeviceContext* dc = plat::BeginPaint(hwnd, &ps)) {
                if (m_painter) m_painter(*dc, plat::GetClientRect(hwnd));
                plat::EndPaint(hwnd, &ps);
            }
            result = 0;
            return true;
        }
        default:
            return plat::Window::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }
}

}  // namespace vuna
