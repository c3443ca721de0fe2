/*
 * Shows a popup with a row of target icons above a given point and keeps track of the one being
 * pointed at. The window handles no mouse messages itself: its owner passes client points to
 * HitTest() and reads the result from HoveredTargetId(). The constructor scales the measures to
 * the screen resolution, and placement, hit testing and painting all build on them. TargetRect()
 * serves both hit testing and painting, so the highlighted area is exactly the one that reacts.
 */
#include "views/DragTargetSelectorWnd.h"

#include <algorithm>

#include "platform/core/Codes.h"
#include "platform/core/GdiConstants.h"
#include "platform/core/Messages.h"
#include "platform/core/MulDiv.h"
#include "platform/core/Styles.h"
#include "platform/drawing/Bitmap.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/ImageList.h"
#include "platform/drawing/Painting.h"
#include "platform/windows/Popup.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ThemeColors.h"
#include "toolkit/TitleTip.h"
#include "views/ViewHost.h"

namespace vuna {

DragTargetSelectorWnd::DragTargetSelectorWnd(std::vector<DropTargetEntry> targets)
    : m_targets(std::move(targets)) {
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    const int32_t dpi = appearance.GetScreenDpi().horizontal;
    // At 96 dpi these are 32, 32 and 16 pixels; at 144 dpi they become 48, 48 and 24.
    m_spacing = plat::MulDiv(32, dpi, 96);
    m_margin = plat::MulDiv(32, dpi, 96);
    m_iconSize = plat::MulDiv(16, dpi, 96);
    for (DropTargetEntry& target : m_targets) {
        // The entry arrives with an icon id, which is replaced here by its index in the image
        // list. This must happen once only, since an index looked up again would be taken for an
        // id.
        target.image = appearance.GetImageIndex(uint32_t(target.image));
    }
}

// The window may never have been created, or Create() may have destroyed it already, hence the
// test.
DragTargetSelectorWnd::~DragTargetSelectorWnd() {
    HideTitleTip();
    if (IsWindow()) {
        plat::DestroyWindow(GetHwnd());
    }
}

// Centres the row on the cursor horizontally and lifts it above. For cursor (500, 400), 3 icons of
// 16 and spacing and margin of 32, the icons alone span 476 to 524; widening by 64 gives 412 to
// 588. Vertically 352 to 432 moves up by 48 to 304 to 384, so the bottom edge ends 16 above the
// cursor.
plat::Rect DragTargetSelectorWnd::Placement(plat::Point cursor, int32_t count, int32_t iconSize,
                                            int32_t spacing, int32_t margin) {
    const int32_t s = iconSize;
    plat::Rect r{cursor.x - s * count / 2, cursor.y - s, cursor.x + s * count / 2, cursor.y};
    const int32_t widen = ((count - 1) * spacing + 2 * margin) / 2;
    r.left -= widen;
    r.right += widen;
    r.top -= margin;
    r.bottom += margin;
    r.Offset(0, -3 * s);
    return r;
}

// The size is cut to the bounds first. After that at most one side per axis can stick out, and a
// single shift brings it in: 950 to 1126 within 0 to 1000 becomes 824 to 1000.
plat::Rect DragTargetSelectorWnd::KeepInside(plat::Rect r, const plat::Rect& bounds) {
    r.right = r.left + std::min(r.Width(), bounds.Width());
    r.bottom = r.top + std::min(r.Height(), bounds.Height());
    if (r.left < bounds.left) {
        r.Offset(bounds.left - r.left, 0);
    } else if (r.right > bounds.right) {
        r.Offset(bounds.right - r.right, 0);
    }
    if (r.top < bounds.top) {
        r.Offset(0, bounds.top - r.top);
    } else if (r.bottom > bounds.bottom) {
        r.Offset(0, bounds.bottom - r.bottom);
    }
    return r;
}

// False means that the window could not be created. With no targets the result is true, but the
// window is destroyed again, so success does not mean that a popup is visible.
bool DragTargetSelectorWnd::Create(plat::Hwnd parent, plat::Point cursor) {
    plat::Rect rect = Placement(cursor, int32_t(m_targets.size()), m_iconSize, m_spacing, m_margin);
    ViewHost* host = GetViewHost();
    const plat::Hwnd main = host ? host->MainWindow() : plat::Hwnd();
    if (main && plat::IsWindow(main)) {
        rect = KeepInside(rect, plat::GetWindowRect(main));
    }
    if (!Window::Create(parent, rect, u"", plat::WS_POPUP, plat::WS_EX_TOOLWINDOW | plat::WS_EX_NOACTIVATE)) {
        return false;
    }
    if (m_targets.empty() || rect.IsEmpty()) {
        plat::DestroyWindow(GetHwnd());
        return true;
    }
    // Shown without taking the activation from the current window, then painted at once instead of
    // waiting for the message loop to deliver a paint message.
    plat::Popup::ShowNoActivate(GetHwnd(), rect.TopLeft());
    plat::RedrawWindow(GetHwnd(), nullptr, plat::RDW_INVALIDATE | plat::RDW_UPDATENOW);
    return true;
}

// The icon's square grown by half the spacing on each side, so that neighbours touch and no gap
// lies between them. At 96 dpi target 0 spans 16 to 64 and target 1 spans 64 to 112; x = 64
// belongs to target 1, as the right edge is not part of a rectangle.
plat::Rect DragTargetSelectorWnd::TargetRect(int32_t index) const {
    const int32_t left = m_margin + index * (m_iconSize + m_spacing);
    plat::Rect r{left, m_margin, left + m_iconSize, m_margin + m_iconSize};
    const int32_t grow = m_spacing / 2;
    return {r.left - grow, r.top - grow, r.right + grow, r.bottom + grow};
}

int32_t DragTargetSelectorWnd::HoveredTargetId() const {
    return m_hovered >= 0 && size_t(m_hovered) < m_targets.size() ? m_targets[size_t(m_hovered)].targetId
                                                                  : -1;
}

void DragTargetSelectorWnd::HitTest(plat::Point client) {
    int32_t hovered = -1;
    for (size_t i = 0; i < m_targets.size(); ++i) {
        if (plat::PtInRect(TargetRect(int32_t(i)), client)) {
            hovered = int32_t(i);
            break;
        }
    }
    // Nothing is redrawn while the pointer stays on the same target, which keeps the popup and its
    // tip steady.
    if (hovered == m_hovered) {
        return;
    }
    // Stored before the redraw because Paint() reads it to choose the highlighted target, and
    // before the window test so that HoveredTargetId() is right without a window too.
    m_hovered = hovered;
    if (!IsWindow()) {
        return;
    }
    plat::RedrawWindow(GetHwnd(), nullptr, plat::RDW_INVALIDATE | plat::RDW_UPDATENOW);
    if (m_hovered < 0) {
        HideTitleTip();
        return;
    }
    const int32_t left = m_margin + m_hovered * (m_iconSize + m_spacing);
    // The middle of the icon's lower edge, not of the grown rectangle: (88, 48) for target 1 at 96
    // dpi.
    const plat::Point below{left + m_iconSize / 2, m_margin + m_iconSize};
    const int32_t icon = AppearanceManager::GetInstance().GetImageIndex(kTipIcon);
    ShowTitleTip(&below, false, GetHwnd(), m_targets[size_t(m_hovered)].tooltip, u"Drop target", icon,
                 CTitleTip::kPointerAtTop);
}

void DragTargetSelectorWnd::Paint() {
    plat::PaintStruct ps;
    plat::DeviceContext* target = plat::BeginPaint(GetHwnd(), &ps);
    if (!target) {
        return;
    }
    const plat::Rect client = plat::GetClientRect(GetHwnd());
    const plat::Rect area = ps.rcPaint.IsEmpty() ? client : ps.rcPaint;
    // Drawn into a bitmap of the paint rectangle and copied in one go, so that a change of the
    // hovered target does not flicker.
    plat::DeviceContext* dc = plat::CreateCompatibleDC(target);
    if (dc) {
        const plat::HBitmap bitmap = plat::CreateCompatibleBitmap(target, area.Width(), area.Height());
        const plat::HBitmap oldBitmap = dc->SelectObject(bitmap);
        // The bitmap covers only the paint rectangle. The shifted origin lets the code below draw
        // in client coordinates, with the corner of that rectangle landing on pixel (0, 0).
        dc->SetViewportOrgEx(-area.left, -area.top, nullptr);
        AppearanceManager& appearance = AppearanceManager::GetInstance();
        ThemeColors& colors = appearance.GetThemeColors();
        dc->FillRect(client, colors[ThemeColors::windowBack].GetBrush());
        plat::HImageList* images = appearance.GetImageListForSize(m_iconSize);
        for (size_t i = 0; i < m_targets.size(); ++i) {
            const int32_t index = int32_t(i);
            dc->FillRect(
                TargetRect(index),
                colors[index == m_hovered ? ThemeColors::highlight : ThemeColors::windowBack].GetBrush());
            if (images && m_targets[i].image >= 0) {
                plat::ImageList_Draw(*images, m_targets[i].image, dc,
                                     m_margin + index * (m_iconSize + m_spacing), m_margin,
                                     plat::ILD_TRANSPARENT);
            }
        }
        dc->FrameRect(client, colors[ThemeColors::frameLine].GetBrush());
        // Reset before the copy, whose source position (0, 0) has to mean the bitmap's own corner
        // again.
        dc->SetViewportOrgEx(0, 0, nullptr);
        target->BitBlt(area.left, area.top, area.Width(), area.Height(), dc, 0, 0, plat::SRCCOPY);
        // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
        // first.
        dc->SelectObject(oldBitmap);
        plat::DeleteObject(bitmap);
        plat::DeleteDC(dc);
    }
    plat::EndPaint(GetHwnd(), &ps);
}

bool DragTargetSelectorWnd::ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam, plat::LParam,
                                                 plat::LResult& result, uint32_t mapId) {
    if (mapId != 0) {
        return false;
    }
    switch (msg) {
        case plat::WM_PAINT:
            Paint();
            result = 0;
            return true;
        // Claims that the background is erased: Paint() fills it anyway, and a separate erase
        // would flash.
        case plat::WM_ERASEBKGND:
            result = 1;
            return true;
        case plat::WM_DESTROY:
            result = 0;
            return true;
        default:
            return false;
    }
}

}  // namespace vuna
