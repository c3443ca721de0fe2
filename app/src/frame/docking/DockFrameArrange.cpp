// Searching a dock tree, building arrangements of many windows and moving tabs between strips.

#include <algorithm>

#include "app/frame/docking/CHoriziontalDockSplitter.h"
#include "app/frame/docking/CVerticalDockSplitter.h"
#include "app/frame/docking/DockFrame.h"
#include "platform/Focus.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/Painting.h"
#include "toolkit/RedrawLock.h"

namespace vuna {

// Asks the first child, then the second, then this frame's own strip, and stops at the first one
// that knows the window. FindTab climbs the parents, so the window may be a control inside a tab's
// window. False means that no tab was selected.
bool DockFrame::ActivateWindow(plat::Hwnd window, bool restoreFocus) {
    if (m_first && m_first->ActivateWindow(window, restoreFocus)) return true;
    if (m_second && m_second->ActivateWindow(window, restoreFocus)) return true;
    if (!m_strip) return false;
    const int32_t index = m_strip->FindTab(window);
    if (index < 0) return false;
    // SelectTab gives the focus to the selected tab's window, so the earlier focus is noted first
    // and put back on request, provided that its window still exists.
    const plat::Hwnd focus = plat::GetFocus();
    m_strip->SelectTab(index);
    if (restoreFocus && focus && plat::IsWindow(focus) && plat::GetFocus() != focus) plat::SetFocus(focus);
    return true;
}

// Matches a tab's own window exactly, so a control inside that window is not found here, unlike in
// ActivateWindow. A frame with a first child does not look at its own strip.
SimpleTabControl* DockFrame::FindStripHoldingWindow(plat::Hwnd window) const {
    if (!window) return nullptr;
    if (m_first) {
        if (SimpleTabControl* strip = m_first->FindStripHoldingWindow(window)) return strip;
        return m_second ? m_second->FindStripHoldingWindow(window) : nullptr;
    }
    return m_strip && m_strip->HoldsWindow(window) ? m_strip.get() : nullptr;
}

SimpleTabControl* DockFrame::FindStripByWindow(plat::Hwnd stripWindow) const {
    if (!stripWindow) return nullptr;
    if (m_strip && m_strip->GetHwnd() == stripWindow) return m_strip.get();
    if (m_first)
        if (SimpleTabControl* strip = m_first->FindStripByWindow(stripWindow)) return strip;
    return m_second ? m_second->FindStripByWindow(stripWindow) : nullptr;
}

// The same walk as FindStripByWindow, but it hands back the frame that owns the strip. MoveTab
// needs both to fill a DragState.
DockFrame* DockFrame::FindLeafOfStrip(plat::Hwnd stripWindow) {
    if (!stripWindow) return nullptr;
    if (m_strip && m_strip->GetHwnd() == stripWindow) return this;
    if (m_first)
        if (DockFrame* leaf = m_first->FindLeafOfStrip(stripWindow)) return leaf;
    return m_second ? m_second->FindLeafOfStrip(stripWindow) : nullptr;
}

// Accepts the strip's window or a descendant of it, which lets GetFocusedTabWindow start from a
// focused control deep inside a tab.
SimpleTabControl* DockFrame::FindStripContaining(plat::Hwnd window) const {
    if (!window) return nullptr;
    if (m_strip && m_strip->IsWindow() &&
        (m_strip->GetHwnd() == window || plat::IsChild(m_strip->GetHwnd(), window)))
        return m_strip.get();
    if (m_first)
        if (SimpleTabControl* strip = m_first->FindStripContaining(window)) return strip;
    return m_second ? m_second->FindStripContaining(window) : nullptr;
}

// Walks depth first, the first child before the second, and ArrangeViewsInGrid deals out its
// windows in this order. A frame that is not a leaf must have both children, since both are
// dereferenced.
std::vector<DockFrame*> DockFrame::CollectLeaves() {
    if (IsLeaf()) return {this};
    std::vector<DockFrame*> leaves = m_first->CollectLeaves();
    const std::vector<DockFrame*> second = m_second->CollectLeaves();
    leaves.insert(leaves.end(), second.begin(), second.end());
    return leaves;
}

// Returns the active tab of the strip around the focus, which need not be the focused window
// itself. The result is null when nothing has the focus or the focus lies outside the strips of
// this tree.
plat::Hwnd DockFrame::GetFocusedTabWindow() const {
    const plat::Hwnd focus = plat::GetFocus();
    if (!focus) return {};
    if (SimpleTabControl* strip = FindStripContaining(focus)) return strip->GetActiveWindow();
    return {};
}

// The tabs of a strip share its top, and the tab's index is added to the strip's left edge: a
// strip at 300 gives its tabs 300, 301 and 302. The numbers give an order, not the pixel place of
// a tab.
void DockFrame::CollectTabPositions(std::vector<TabPosition>& positions) const {
    if (m_strip && m_strip->IsWindow()) {
        const plat::Rect rect = plat::GetWindowRect(m_strip->GetHwnd());
        int32_t i = 0;
        for (const TabItem& tab : m_strip->GetTabs())
            positions.push_back({tab.window, rect.top, rect.left + i++});
    }
    if (m_first) m_first->CollectTabPositions(positions);
    if (m_second) m_second->CollectTabPositions(positions);
}

std::vector<DockFrame::PaneRect> DockFrame::CollectPaneRects() const {
    std::vector<PaneRect> rects;
    if (IsLeaf()) {
        // A leaf without a strip has no pane to name.
        if (m_strip && m_strip->IsWindow())
            rects.push_back({m_strip->GetHwnd(), plat::GetWindowRect(m_strip->GetHwnd())});
        return rects;
    }
    rects = m_first->CollectPaneRects();
    const std::vector<PaneRect> second = m_second->CollectPaneRects();
    rects.insert(rects.end(), second.begin(), second.end());
    return rects;
}

// Halves the list until a leaf has one window to take. Five windows split the frame at 2 / 5 =
// 0.4, the first child's share of the list: it gets two windows and the second child three, which
// are then split at 1 / 3.
void DockFrame::ArrangeViews(const std::vector<plat::Hwnd>& windows, bool stacked, bool closable) {
    if (windows.empty()) return;
    if (windows.size() == 1) {
        InsertTab(windows.front(), u"", {}, 0, closable);
        return;
    }
    const size_t half = windows.size() / 2;
    if (IsLeaf()) Split(stacked ? eDockBottom : eDockRight, double(half) / double(windows.size()));
    // Split can leave the frame a leaf. Returning here keeps the null children below from being
    // dereferenced.
    if (IsLeaf()) return;
    m_first->ArrangeViews({windows.begin(), windows.begin() + ptrdiff_t(half)}, stacked, closable);
    m_second->ArrangeViews({windows.begin() + ptrdiff_t(half), windows.end()}, stacked, closable);
}

// Splits by halving: three parts split at 1 / 3, the first child stays whole and the second splits
// at 1 / 2. A frame that already has children is left as it is, so the number of leaves can differ
// from parts.
void DockFrame::SplitIntoRows(int32_t parts, bool stacked) {
    if (parts <= 1 || !IsLeaf()) return;
    const int32_t half = parts / 2;
    Split(stacked ? eDockBottom : eDockRight, double(half) / double(parts));
    if (IsLeaf()) return;
    m_first->SplitIntoRows(half, stacked);
    m_second->SplitIntoRows(parts - half, stacked);
}

void DockFrame::ArrangeViewsInGrid(const std::vector<plat::Hwnd>& windows) {
    const int32_t n = int32_t(windows.size());
    if (n == 0) return;
    // Finds the smallest number of rows with rows * (rows + 1) >= n, so that a row holds at most
    // one window more than there are rows. For seven windows 1 * 2 and 2 * 3 are too small and 3 *
    // 4 is enough, which gives three rows.
    int32_t rows = 1;
    while (rows * (rows + 1) < n) ++rows;
    SplitIntoRows(rows, true);
    // The rows are counted from the tree, since a split may not have happened or the frame may
    // have been split before. Counting down from the real number also keeps the divisor below at 1
    // or more.
    const std::vector<DockFrame*> leaves = CollectLeaves();
    size_t next = 0;
    int32_t remainingRows = int32_t(leaves.size());
    for (DockFrame* leaf : leaves) {
        const int32_t remaining = n - int32_t(next);
        // Rounding up gives the extra windows to the earlier rows: seven windows over three rows
        // take (7 + 2) / 3 = 3, then (4 + 1) / 2 = 2, then 2.
        const int32_t take = (remaining + remainingRows - 1) / remainingRows;
        leaf->ArrangeViews(
            {windows.begin() + ptrdiff_t(next), windows.begin() + ptrdiff_t(next + size_t(take))}, false,
            true);
        next += size_t(take);
        --remainingRows;
    }
}

// Empties the strips of the tree without closing a window. The tabs' windows are hidden and become
// children of park, so they do not go down with the strips, while the frames and strips themselves
// stay.
void DockFrame::DetachAllTabs(plat::Hwnd park) {
    if (m_first) m_first->DetachAllTabs(park);
    if (m_second) m_second->DetachAllTabs(park);
    if (!m_strip) return;
    // Runs from the last tab down, so that a removal does not shift the indexes still to come. The
    // handle is read before RemoveTab erases its entry.
    for (int32_t i = m_strip->GetTabCount() - 1; i >= 0; --i) {
        const plat::Hwnd window = m_strip->GetTabs()[size_t(i)].window;
        m_strip->RemoveTab(i, false);
        if (plat::IsWindow(window)) {
            plat::ShowWindow(window, plat::SW_HIDE);
            plat::SetParent(window, park);
        }
    }
}

// Turns a split frame back into a leaf without a strip. The members are moved out first, so this
// frame already has no children or splitters while their windows are being destroyed.
void DockFrame::Collapse() {
    std::unique_ptr<DockFrame> oldFirst = std::move(m_first);
    std::unique_ptr<DockFrame> oldSecond = std::move(m_second);
    std::unique_ptr<CHoriziontalDockSplitter> oldHorizontal = std::move(m_horizontal);
    std::unique_ptr<CVerticalDockSplitter> oldVertical = std::move(m_vertical);
    // The children take down their own subtrees before their windows go. The objects themselves
    // live until this method returns.
    for (DockFrame* old : {oldFirst.get(), oldSecond.get()}) {
        if (old) old->Collapse();
    }
    for (plat::Window* old :
         {static_cast<plat::Window*>(oldHorizontal.get()), static_cast<plat::Window*>(oldVertical.get())}) {
        if (old && old->IsWindow()) plat::DestroyWindow(old->GetHwnd());
    }
    for (DockFrame* old : {oldFirst.get(), oldSecond.get()}) {
        if (old && old->IsWindow()) plat::DestroyWindow(old->GetHwnd());
    }
    DestroyStrip();
    UpdateLayout(false);
}

// Moves a tab by code along the path of a mouse drop: it fills a DragState and hands it to
// DropTabs. A window that no strip holds changes nothing, and an unknown targetStrip gives a null
// target leaf, at which DropTabs returns.
void DockFrame::MoveTab(plat::Hwnd window, plat::Hwnd targetStrip, int32_t kind, int32_t position) {
    RedrawLock lock;
    BeginRedrawLock(lock, GetHwnd(), true, false, true);
    // The earlier value is put back instead of false, so that a nested call does not clear the
    // flag for the outer one.
    const bool wasMoving = m_programmaticMove;
    m_programmaticMove = true;
    DragState state;
    state.kind = kind;
    state.sourceStrip = FindStripHoldingWindow(window);
    if (state.sourceStrip) {
        state.sourceLeaf = FindLeafOfStrip(state.sourceStrip->GetHwnd());
        state.index = state.sourceStrip->FindTab(window);
        state.targetPosition = position;
        state.targetLeaf = FindLeafOfStrip(targetStrip);
        state.targetStrip = FindStripByWindow(targetStrip);
        DropTabs(state);
    }
    m_programmaticMove = wasMoving;
    InvalidateAll();
}

// Carries out the drop for MoveTab and EndTabDrag; a negative index moves the whole strip. The
// order counts: the tabs leave the source, an emptied source leaf goes, and then the target is
// split and filled.
void DockFrame::DropTabs(DragState& state) {
    SimpleTabControl* source = state.sourceStrip;
    DockFrame* sourceLeaf = state.sourceLeaf;
    DockFrame* target = state.targetLeaf;
    if (state.kind == eDockNone || !source || !sourceLeaf || !target) return;
    // Frames that went while the tab was dragged are never followed.
    const std::vector<DockFrame*> leaves = CollectLeaves();
    const auto inTree = [&leaves](const DockFrame* leaf) {
        return std::find(leaves.begin(), leaves.end(), leaf) != leaves.end();
    };
    // The lookup compares addresses without dereferencing them, and the strip is tested last
    // because that test reads sourceLeaf.
    if (!inTree(sourceLeaf) || !inTree(target) || sourceLeaf->m_strip.get() != source) return;
    if (state.targetStrip && target->m_strip.get() != state.targetStrip)
        state.targetStrip = target->m_strip.get();
    const bool sameLeaf = target == sourceLeaf;
    // Within one strip the tab is just reordered and its window keeps its parent. A whole strip
    // dropped on itself changes nothing.
    if (state.kind == eDockIntoStrip && sameLeaf) {
        if (state.index >= 0) source->MoveTab(state.index, state.targetPosition);
        return;
    }
    if (state.swap && state.kind == eDockIntoStrip && state.index >= 0 && state.targetStrip &&
        state.targetStrip != source) {
        // A position past the target's end (the content below its tabs) means its last tab.
        if (state.targetPosition >= 0) {
            // The two tabs trade places, so neither strip changes its count and no leaf can become
            // empty.
            state.targetStrip->SwapTab(state.targetPosition, source, state.index);
            NotifyUpdateOrder();
        }
        return;
    }
    // A strip with a single tab counts as moved whole, whichever index was pressed.
    const bool all = state.index < 0 || source->GetTabCount() == 1;
    // The only tabs of a strip have nowhere to go beside themselves.
    if (all && sameLeaf) return;

    std::vector<TabItem> moved;
    if (all) {
        // RemoveTab moves the rest down, so index 0 is taken until none is left, which keeps the
        // order of the tabs. The entry is copied first, because RemoveTab erases it.
        while (source->GetTabCount() > 0) {
            moved.push_back(source->GetTabs()[0]);
            source->RemoveTab(0, false);
        }
    } else if (state.index < source->GetTabCount()) {
        moved.push_back(source->GetTabs()[size_t(state.index)]);
        source->RemoveTab(state.index, false);
    }
    // RemoveTab left these windows without a parent. This frame's window holds them until they are
    // inserted below.
    for (const TabItem& tab : moved)
        if (plat::IsWindow(tab.window)) plat::SetParent(tab.window, GetHwnd());

    // The parent removes an emptied leaf and is told the target as well. A root leaf has no parent
    // and just loses its strip.
    if (source->GetTabCount() == 0) {
        if (DockFrame* parent = sourceLeaf->m_parent) {
            parent->RemoveChild(sourceLeaf, target);
        } else {
            sourceLeaf->DestroyStrip();
        }
    }
    DockFrame* into = target;
    if (state.kind != eDockIntoStrip) {
        into = target->Split(state.kind, 0.5);
        if (!into) into = target;
    }
    // Several tabs dropped at 2 go to 2, 3 and 4 and so keep their order, while -1 is passed on
    // unchanged.
    int32_t position = state.kind == eDockIntoStrip ? state.targetPosition : -1;
    for (const TabItem& tab : moved) {
        // A window closed while it was dragged is left out.
        if (!plat::IsWindow(tab.window)) continue;
        into->InsertTab(tab.window, tab.text, tab.images, position, tab.closable);
        if (position >= 0) ++position;
    }
}

}  // namespace vuna
