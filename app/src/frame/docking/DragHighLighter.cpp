/*
 * Marks a rectangle by painting straight onto a window and wipes it by copying pixels back from a
 * snapshot. TakeSnapshot comes first, then Highlight for the places to mark, and at the end
 * Highlight with an empty rectangle before DropSnapshot. The last mark is kept in client
 * coordinates and tells Highlight what to wipe.
 */
#include "app/frame/docking/DragHighLighter.h"

#include "platform/Bitmap.h"
#include "platform/Codes.h"
#include "platform/DeviceContext.h"
#include "platform/Painting.h"
#include "platform/Window.h"
#include "platform/WindowSnapshot.h"

namespace vuna {
namespace {

// The outline's colour without its opaque alpha byte.
constexpr plat::ColorRef kOutlineColor =
    plat::RGB(uint8_t(DragHighLighter::kOutline >> 16), uint8_t(DragHighLighter::kOutline >> 8),
              uint8_t(DragHighLighter::kOutline));

}  // namespace

DragHighLighter::~DragHighLighter() { DropSnapshot(); }

void DragHighLighter::TakeSnapshot(plat::Hwnd window) {
    DropSnapshot();
    m_snapshot = plat::WindowSnapshot::Take(window);
    m_last = {};
}

void DragHighLighter::DropSnapshot() {
    if (m_snapshot) plat::DeleteObject(m_snapshot);
    m_snapshot = {};
    m_last = {};
}

void DragHighLighter::Restore(plat::Hwnd window, const plat::Rect& rect) {
    if (rect.IsEmpty() || !m_snapshot) return;
    plat::DeviceContext* dc = plat::GetDC(window);
    if (!dc) return;
    if (plat::DeviceContext* memory = plat::CreateCompatibleDC(dc)) {
        const plat::HBitmap old = memory->SelectObject(m_snapshot);
        dc->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), memory, rect.left, rect.top,
                   plat::SRCCOPY);
        // The old bitmap goes back in, so the snapshot is no longer selected when DropSnapshot
        // deletes it.
        memory->SelectObject(old);
        plat::DeleteDC(memory);
    }
    plat::ReleaseDC(window, dc);
}

void DragHighLighter::Highlight(plat::Hwnd window, const plat::Rect& screenRect) {
    plat::Rect rect;
    if (!screenRect.IsEmpty()) {
        const plat::Point topLeft = plat::ScreenToClient(window, {screenRect.left, screenRect.top});
        rect = plat::Rect::FromSize(topLeft.x, topLeft.y, screenRect.Width(), screenRect.Height());
    }
    // An unchanged place is not painted again, or the translucent fill would flicker.
    if (rect == m_last) return;
    Restore(window, m_last);
    m_last = rect;
    if (rect.IsEmpty()) return;
    // The fill is translucent, so it goes over fresh snapshot pixels.
    Restore(window, rect);
    if (plat::DeviceContext* dc = plat::GetDC(window)) {
        dc->FillTranslucentRect(rect, kFill);
        dc->FrameWideRect(rect, kOutlineWidth, kOutlineColor);
        plat::ReleaseDC(window, dc);
    }
}

}  // namespace vuna
