/*
 * Shows popups without taking the focus and shapes top-level or child widgets by opacity, colour
 * key or region. Each function looks up the window's state first and returns false when there is
 * no widget to work on. The colour key and the window region both end up in the widget's single
 * mask, so the later call replaces the earlier one.
 */
#include "platform/windows/Popup.h"

#include <QBitmap>
#include <QImage>
#include <QRegion>
#include <QWidget>

#include "GdiObjects.h"
#include "SurfaceAccess.h"
#include "WindowManager.h"
#include "platform/core/Codes.h"
#include "platform/drawing/Painting.h"
#include "platform/drawing/Region.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "platform/core/WindowPos.h"

namespace plat {

bool Popup::ShowNoActivate(Hwnd hwnd, Point screen) {
    WindowState* st = WindowManager::Instance().State(hwnd);
    if (!st || !st->widget || (st->style & WS_CHILD)) {
        return false;
    }
    QWidget* widget = st->widget;
    Qt::WindowFlags flags = widget->windowFlags();
    if (st->exStyle & WS_EX_NOACTIVATE) {
        // The tip kind: window systems neither activate nor list it.
        flags = (flags & ~Qt::WindowType_Mask) | Qt::ToolTip | Qt::WindowDoesNotAcceptFocus;
    } else if (st->exStyle & WS_EX_TOOLWINDOW) {
        flags = (flags & ~Qt::WindowType_Mask) | Qt::Tool;
    }
    // setWindowFlags hides a widget that is showing, so it is called only on a real change and
    // before the window is placed and shown.
    if (flags != widget->windowFlags()) {
        widget->setWindowFlags(flags);
    }
    SetWindowPos(hwnd, Hwnd(), screen.x, screen.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hwnd, SW_SHOWNA);
    return true;
}

bool SetLayeredWindowAttributes(Hwnd hwnd, ColorRef key, uint8_t alpha, uint32_t flags) {
    WindowState* st = WindowManager::Instance().State(hwnd);
    if (!st || !st->widget || !(st->exStyle & WS_EX_LAYERED)) {
        return false;
    }
    QWidget* widget = st->widget;
    // Without LWA_ALPHA the window goes back to fully opaque; with it, 51 gives 51 / 255 = 0.2.
    widget->setWindowOpacity((flags & LWA_ALPHA) ? alpha / 255.0 : 1.0);
    if (flags & LWA_COLORKEY) {
        const QImage& image = SurfaceAccess::Image(st->surface);
        // The mask is taken from the surface's pixels at this moment: those equal to the key
        // become holes.
        const QBitmap holes = QBitmap::fromImage(image.createMaskFromColor(ToQRgb(key), Qt::MaskOutColor));
        widget->setMask(holes);
    } else {
        widget->clearMask();
    }
    return true;
}

bool SetWindowRgn(Hwnd hwnd, HRgn region, bool redraw) {
    WindowState* st = WindowManager::Instance().State(hwnd);
    if (!st || !st->widget) {
        return false;
    }
    // On success the handle is used up: its shape is copied to the widget and the state, then the
    // region is deleted, so the caller must not use it again. A handle that is not found removes
    // the shape.
    if (const std::shared_ptr<RegionData> data = Regions().Find(region)) {
        st->widget->setMask(data->region);
        st->windowRegion = data->region;
        DeleteObject(region);
    } else {
        st->widget->clearMask();
        st->windowRegion.reset();
    }
    if (redraw) {
        InvalidateRect(hwnd, nullptr, true);
    }
    return true;
}

}  // namespace plat
