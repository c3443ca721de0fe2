/*
 * Draws the ghost bar of a splitter drag by inverting pixels, and paints panes that have no
 * content. Drawing the same bar twice restores the picture, so a bar must be drawn again at its
 * old place before it appears at a new one. For a window, one halftone brush serves the window
 * itself and its visible descendants, and is deleted at the end.
 */
#include "toolkit/SplitterImpl.h"

#include "platform/drawing/Brush.h"
#include "platform/core/GdiConstants.h"
#include "platform/core/SysColor.h"
#include "toolkit/TreeListHelpers.h"

namespace vuna {
namespace {

constexpr plat::ColorRef kGhostBackground = 0xC0C0C0;

void Invert(plat::DeviceContext& dc, const plat::Rect& bar, plat::HBrush halftone) {
    const plat::ColorRef background = dc.SetBkColor(kGhostBackground);
    const plat::HBrush previous = dc.SelectObject(halftone);
    // PATINVERT combines brush and pixels by XOR, so a second pass undoes the first only with the
    // same bar, pattern and background colour.
    dc.PatBlt(bar.left, bar.top, bar.Width(), bar.Height(), plat::PATINVERT);
    dc.SelectObject(previous);
    dc.SetBkColor(background);
}

void InvertOnSurface(plat::Hwnd hwnd, const plat::Rect& bar, plat::HBrush halftone) {
    if (bar.IsEmpty()) {
        return;
    }
    if (plat::DeviceContext* dc = plat::GetDC(hwnd)) {
        Invert(*dc, bar, halftone);
        plat::ReleaseDC(hwnd, dc);
    }
}

// Panes show their own pictures over the splitter's surface, so the ghost goes onto every shown
// window inside it too. The panes keep still during a drag, and inverting again restores them.
void InvertInChildren(plat::Hwnd parent, const plat::Rect& barInParent, plat::HBrush halftone) {
    const plat::Point origin = plat::ClientToScreen(parent, {0, 0});
    for (plat::Hwnd child = plat::GetWindow(parent, plat::GW_CHILD); child;
         child = plat::GetWindow(child, plat::GW_HWNDNEXT)) {
        if (!plat::IsWindowVisible(child)) {
            continue;
        }
        // The parent's origin in the child's coordinates is the offset to add: for a child 200
        // pixels to the right it is -200, so a bar at 210 lands at 10.
        const plat::Point at = plat::ScreenToClient(child, origin);
        plat::Rect bar = barInParent;
        bar.Offset(at.x, at.y);
        bar = plat::Rect::Intersect(bar, plat::GetClientRect(child));
        if (bar.IsEmpty()) {
            continue;
        }
        InvertOnSurface(child, bar, halftone);
        // The bar is now in the child's coordinates and clipped to it, as the next level expects.
        InvertInChildren(child, bar, halftone);
    }
}

}  // namespace

plat::MsgId SplitterSetPosMessage() {
    static const plat::MsgId id = plat::RegisterWindowMessage(u"CSplitterImpl::SetSplitterPos");
    return id;
}

void InvertSplitterGhostBar(plat::DeviceContext& dc, const plat::Rect& bar) {
    const plat::HBrush halftone = CreateHalftoneBrush();
    if (!halftone) {
        return;
    }
    Invert(dc, bar, halftone);
    plat::DeleteObject(halftone);
}

void InvertSplitterGhostBar(plat::Hwnd hwnd, const plat::Rect& bar) {
    const plat::HBrush halftone = CreateHalftoneBrush();
    if (!halftone) {
        return;
    }
    InvertOnSurface(hwnd, bar, halftone);
    InvertInChildren(hwnd, bar, halftone);
    plat::DeleteObject(halftone);
}

void PaintEmptySplitterPane(plat::DeviceContext& dc, plat::Rect pane, bool clientEdge) {
    if (!clientEdge) {
        // BF_ADJUST shrinks pane to the inside of the edge, so that the fill below does not cover
        // it. The caller's rectangle is untouched, since pane is a copy.
        dc.DrawEdge(&pane, plat::EDGE_SUNKEN, plat::BF_RECT | plat::BF_ADJUST);
    }
    dc.FillSolidRect(pane, plat::GetSysColor(plat::COLOR_APPWORKSPACE));
}

}  // namespace vuna
