// Dragging tabs with the mouse: the root shows a still picture of its tree, marks where the drop
// would land, and moves the tabs when the button is released.

#include <algorithm>

#include "app/frame/docking/DockFrame.h"
#include "platform/Capture.h"
#include "platform/Cursor.h"
#include "platform/Focus.h"
#include "platform/Input.h"
#include "platform/Keys.h"
#include "platform/Painting.h"

namespace vuna {
namespace {

// The high bit of the key state is set while the key is down.
bool ShiftHeld() { return (plat::GetKeyState(plat::VK_SHIFT) & 0x8000) != 0; }

plat::Rect ToScreen(plat::Hwnd window, const plat::Rect& rect) {
    const plat::Point topLeft = plat::ClientToScreen(window, {rect.left, rect.top});
    return plat::Rect::FromSize(topLeft.x, topLeft.y, rect.Width(), rect.Height());
}

// A kind that is not one of the four edges gets the swap cursor while Shift is held and the plain
// drop cursor otherwise.
uint32_t CursorOf(int32_t kind) {
    switch (kind) {
        case eDockLeft:
            return plat::kCursorDropLeft;
        case eDockRight:
            return plat::kCursorDropRight;
        case eDockTop:
            return plat::kCursorDropTop;
        case eDockBottom:
            return plat::kCursorDropBottom;
        default:
            return ShiftHeld() ? plat::kCursorDropSwap : plat::kCursorDropInto;
    }
}

}  // namespace

// Tests the centre first and then, where a split is allowed, left, right, top and bottom. A corner
// belongs to two edge zones and the earlier test wins, so the top left corner gives eDockLeft.
int32_t DockFrame::DropZoneAt(const plat::Rect& content, plat::Point point, bool canSplit) {
    // The edge zones are a fifth of each side. Content of 500 by 300 at the origin gives dx = 100
    // and dy = 60, and the centre runs from 99 to 401 across and from 59 to 241 down, a pixel into
    // the edge zones.
    const int32_t dx = content.Width() / 5;
    const int32_t dy = content.Height() / 5;
    const plat::Rect centre{content.left + dx - 1, content.top + dy - 1, content.right - dx + 1,
                            content.bottom - dy + 1};
    if (centre.Contains(point)) return eDockIntoStrip;
    if (!canSplit) return eDockNone;
    // With Shift held the edges count as the strip too, so that the whole content can be aimed at
    // for a swap.
    if (ShiftHeld()) return eDockIntoStrip;
    if (plat::Rect{content.left, content.top, content.left + dx, content.bottom}.Contains(point))
        return eDockLeft;
    if (plat::Rect{content.right - dx, content.top, content.right, content.bottom}.Contains(point))
        return eDockRight;
    if (plat::Rect{content.left, content.top, content.right, content.top + dy}.Contains(point))
        return eDockTop;
    // The bottom zone reaches higher: the bar of a strip below sits there.
    if (plat::Rect{content.left, content.bottom - dy - 20, content.right, content.bottom}.Contains(point))
        return eDockBottom;
    return eDockNone;
}

// Asks the children first, and the first hit wins. A hit leaves leaf, strip, position and kind in
// state and a screen rectangle in highlight, but kind can still be eDockNone where the content
// refuses the drop. A miss leaves targetLeaf null.
bool DockFrame::HitTestDrop(plat::Point screen, DragState& state, plat::Rect& highlight) {
    if (m_first && m_first->HitTestDrop(screen, state, highlight)) return true;
    if (m_second && m_second->HitTestDrop(screen, state, highlight)) return true;
    if (!m_strip || !m_strip->IsWindow()) {
        state.targetLeaf = nullptr;
        return false;
    }
    const plat::Hwnd strip = m_strip->GetHwnd();
    const plat::Point client = plat::ScreenToClient(strip, screen);
    state.targetLeaf = this;
    // The tabs are tested before the bar they lie on: a drop on a tab takes that tab's position,
    // and a drop beside them carries -1.
    if (const int32_t tab = m_strip->HitTest(client); tab >= 0) {
        state.targetStrip = m_strip.get();
        state.targetPosition = tab;
        highlight = ToScreen(strip, m_strip->GetScrolledRect(tab));
        state.kind = eDockIntoStrip;
        return true;
    }
    const plat::Rect content = m_strip->GetWindowArea();
    if (m_strip->GetBarRect().Contains(client)) {
        state.targetStrip = m_strip.get();
        state.targetPosition = -1;
        highlight = ToScreen(strip, content);
        state.kind = eDockIntoStrip;
        return true;
    }
    if (content.Contains(client)) {
        state.targetStrip = m_strip.get();
        const bool own = m_strip.get() == state.sourceStrip;
        // The position after the last tab, where the dragged tab is not counted in its own strip.
        // With four tabs this is 4 for another strip and 3 for the source.
        state.targetPosition = m_strip->GetTabCount() - (own ? 1 : 0);
        // A strip's only tab cannot split its own leaf.
        const bool canSplit = !own || (m_strip->GetTabCount() > 1 && state.index >= 0);
        const plat::Rect area = ToScreen(strip, content);
        state.kind = DropZoneAt(area, screen, canSplit);
        // Half of the content is marked, which matches the 0.5 that DropTabs passes to Split.
        const int32_t midX = (area.left + area.right) / 2;
        const int32_t midY = (area.top + area.bottom) / 2;
        switch (state.kind) {
            case eDockLeft:
                highlight = {area.left, area.top, midX, area.bottom};
                break;
            case eDockRight:
                highlight = {midX, area.top, area.right, area.bottom};
                break;
            case eDockTop:
                highlight = {area.left, area.top, area.right, midY};
                break;
            case eDockBottom:
                highlight = {area.left, midY, area.right, area.bottom};
                break;
            default:
                highlight = area;
                break;
        }
        return true;
    }
    state.targetLeaf = nullptr;
    return false;
}

// Locks the tabs' windows as well as the strips of the whole subtree. The locks belong to state
// and last until EndTabDrag clears them.
void DockFrame::LockRedrawForDrag(DragState& state) {
    if (m_first) m_first->LockRedrawForDrag(state);
    if (m_second) m_second->LockRedrawForDrag(state);
    if (!m_strip || !m_strip->IsWindow()) return;
    const auto lock = [&state](plat::Hwnd window) {
        // Allocated one by one, so a lock keeps its address when the vector grows.
        state.locks.push_back(std::make_unique<RedrawLock>());
        BeginRedrawLock(*state.locks.back(), window, true, false, true);
    };
    for (const TabItem& tab : m_strip->GetTabs())
        if (plat::IsWindow(tab.window)) lock(tab.window);
    lock(m_strip->GetHwnd());
}

// Starts a drag at the leaf whose strip sent the notice. State, picture and mouse capture belong
// to the root, which follows the mouse from here on. A drag still under way is ended first.
void DockFrame::BeginTabDrag(const TabDragNotify& notify) {
    if (!m_strip || notify.strip != m_strip.get()) return;
    DockFrame* root = this;
    while (root->m_parent) root = root->m_parent;
    if (root->m_drag) root->EndTabDrag();
    root->m_drag = std::make_unique<DragState>();
    DragState& state = *root->m_drag;
    state.sourceLeaf = this;
    state.sourceStrip = m_strip.get();
    plat::SetFocus(GetHwnd());

    // The tree stops painting; the screen keeps its picture.
    root->m_highlighter.TakeSnapshot(root->GetHwnd());
    // Hidden after the picture is taken, or the picture would lack the content.
    if (const plat::Hwnd content = root->ContentWindow()) plat::ShowWindow(content, plat::SW_HIDE);

    state.active = true;
    state.kind = eDockNone;
    // An index past the tabs becomes -1, the same as a press beside them, and DropTabs then moves
    // the whole strip.
    state.index = notify.pressedIndex < m_strip->GetTabCount() ? notify.pressedIndex : -1;
    plat::SetCapture(root->GetHwnd());
    plat::SetCursor(plat::LoadCursor(plat::IDC_HAND));
    root->LockRedrawForDrag(state);
    // The first mark covers the strip's window when the strip moves whole and the content of the
    // pressed tab otherwise. TrackTabDrag goes back to it when the mouse is over no target.
    state.sourceRect = state.index < 0 ? plat::GetWindowRect(m_strip->GetHwnd())
                                       : ToScreen(m_strip->GetHwnd(), m_strip->GetWindowArea());
    root->m_highlighter.Highlight(root->GetHwnd(), state.sourceRect);
}

// Runs on the root, so client is measured from the root's window. The kind is reset first, or a
// miss would keep the one from the previous move.
void DockFrame::TrackTabDrag(plat::Point client) {
    if (!m_drag) return;
    DragState& state = *m_drag;
    const plat::Point screen = plat::ClientToScreen(GetHwnd(), client);
    state.kind = eDockNone;
    plat::Rect highlight;
    if (HitTestDrop(screen, state, highlight)) {
        m_highlighter.Highlight(GetHwnd(), highlight);
        // Where the drop is refused, the cursor keeps its last shape.
        if (state.kind != eDockNone) plat::SetCursor(plat::LoadCursor(CursorOf(state.kind)));
    } else {
        state.kind = eDockNone;
        m_highlighter.Highlight(GetHwnd(), state.sourceRect);
        plat::SetCursor(plat::LoadCursor(ShiftHeld() ? plat::kCursorDropSwap : plat::kCursorDropInto));
    }
}

// Carries out the drop that the last TrackTabDrag found. If it found none, kind is eDockNone and
// DropTabs returns at once.
void DockFrame::EndTabDrag() {
    if (!m_drag) return;
    // Taking the state out of m_drag first makes another call during the steps below return at
    // once.
    std::unique_ptr<DragState> state = std::move(m_drag);
    // The mark must go while the snapshot still exists, because its pixels are copied back from
    // there.
    m_highlighter.Highlight(GetHwnd(), {});
    m_highlighter.DropSnapshot();
    if (const plat::Hwnd content = ContentWindow()) plat::ShowWindow(content, plat::SW_SHOW);
    if (plat::GetCapture() == GetHwnd()) plat::ReleaseCapture();
    state->active = false;
    // The locks end before DropTabs, which can do away with the strip they were taken on.
    state->locks.clear();
    // Shift counts at the moment of release, not at the press.
    state->swap = ShiftHeld() && !m_programmaticMove;
    DropTabs(*state);
    InvalidateAll();
    plat::SetCursor(plat::LoadCursor(plat::IDC_ARROW));
}

}  // namespace vuna
