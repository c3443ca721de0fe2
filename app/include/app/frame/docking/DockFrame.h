#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "app/frame/docking/DockMessages.h"
#include "app/frame/docking/DragHighLighter.h"
#include "app/frame/docking/SimpleTabControl.h"
#include "platform/Hwnd.h"
#include "platform/MessageParams.h"
#include "platform/Rect.h"
#include "platform/Styles.h"
#include "platform/Window.h"
#include "toolkit/RedrawLock.h"

namespace vuna {

class CHoriziontalDockSplitter;
class CVerticalDockSplitter;

// A node of a dock tree: a leaf that holds one tab strip (or, only for a root whose last tab was
// closed, none), or an inner node split in two child frames by one dock splitter. The main frame
// owns the two roots; every other frame is owned by its parent.
class DockFrame : public plat::Window {
public:
    // Frames below a root, and the dock splitters; a root is created without WS_CLIPSIBLINGS and
    // titled "MainDockFrame".
    static constexpr uint32_t kWindowStyle =
        plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_CLIPSIBLINGS | plat::WS_CLIPCHILDREN;
    static constexpr uint32_t kRootStyle = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_CLIPCHILDREN;

    // parent is the frame that was split to make this one; null for a root.
    explicit DockFrame(DockFrame* parent = nullptr);
    ~DockFrame() override;

    plat::Hwnd Create(plat::Hwnd parent, const plat::Rect& rect, std::u16string_view text = {},
                      uint32_t style = kWindowStyle);

    // Descends to a leaf (at each split the child that holds find, the first one when find is
    // null), creates its strip when it has none, inserts the tab there and tells the parent that
    // the order changed. Returns the strip's tab count minus one.
    int32_t InsertTab(plat::Hwnd window, std::u16string_view text, const std::vector<int32_t>& images,
                      int32_t position, bool closable, plat::Hwnd find = {});
    // Fits the content (splitter or strip) to the client area; with refresh the whole subtree
    // renews its metrics, layout and picture.
    void UpdateLayout(bool refresh);
    // "CDockSplitterImpl::UpdateOrder" to the parent frame, or to the parent window for a root.
    void NotifyUpdateOrder();
    // The window is a tab (or inside a tab) of a strip in this subtree.
    bool ContainsWindow(plat::Hwnd window) const;
    // Invalidates every strip of the subtree and its active window.
    void InvalidateAll();

    // Makes room for a new area beside a leaf: the first leaf of the subtree (whose strip holds
    // window, when one is given) is split with direction 1 (new area left), 2 (right), 4 (top)
    // or 8 (bottom), its strip goes to the other half, and the new empty half is returned. ratio
    // is the first half's share. Null when no leaf qualifies.
    DockFrame* Split(int32_t direction, double ratio, plat::Hwnd window = {});
    // Splits this leaf in two empty halves; its strip stays here until the caller moves it. An
    // inner node is left as it is.
    void CreateSplit(bool vertical, double ratio);
    // Removes child from this inner node and lifts the sibling's content into this frame. The
    // child's tabs are returned; their windows are hidden children of this frame until the caller
    // inserts them elsewhere or destroys them. A target naming the sibling is moved to this frame.
    std::vector<TabItem> RemoveChild(DockFrame* child, DockFrame*& target);
    CVerticalDockSplitter* GetVerticalSplitter() const { return m_vertical.get(); }
    CHoriziontalDockSplitter* GetHorizontalSplitter() const { return m_horizontal.get(); }

    // The strip of a leaf; null in an inner node and in an empty leaf.
    SimpleTabControl* GetStrip() const { return m_strip.get(); }
    // Ends the strip of a leaf (after its last tab was removed): the leaf paints the dock
    // background again. Windows still tabs of it are hidden and detached, not destroyed.
    void DestroyStrip();
    DockFrame* GetParentFrame() const { return m_parent; }
    DockFrame* GetFirstChild() const { return m_first.get(); }
    DockFrame* GetSecondChild() const { return m_second.get(); }
    bool IsLeaf() const { return !m_first; }

    bool GetShowTabs() const { return m_showTabs; }
    void SetShowTabs(bool show) { m_showTabs = show; }
    bool GetTabsAtBottom() const { return m_tabsAtBottom; }
    void SetTabsAtBottom(bool bottom) { m_tabsAtBottom = bottom; }
    bool GetProgrammaticMove() const { return m_programmaticMove; }
    void SetProgrammaticMove(bool move) { m_programmaticMove = move; }

    // ---- searching the subtree (first child before second) ----
    // Selects the tab that holds window; with restoreFocus the focus goes back to the window that
    // had it. False when no tab of the subtree holds it.
    bool ActivateWindow(plat::Hwnd window, bool restoreFocus);
    SimpleTabControl* FindStripHoldingWindow(plat::Hwnd window) const;
    SimpleTabControl* FindStripByWindow(plat::Hwnd stripWindow) const;
    DockFrame* FindLeafOfStrip(plat::Hwnd stripWindow);
    // The first strip (own, then depth first) that has window among its descendants.
    SimpleTabControl* FindStripContaining(plat::Hwnd window) const;
    // The leaves depth first; the frame itself when it is one.
    std::vector<DockFrame*> CollectLeaves();
    // The active tab's window of the first strip that holds the keyboard focus.
    plat::Hwnd GetFocusedTabWindow() const;

    // A tab's window with its strip's screen place: the i-th tab of a strip is keyed (top, left + i).
    struct TabPosition {
        plat::Hwnd window;
        int32_t top = 0;
        int32_t left = 0;
    };
    void CollectTabPositions(std::vector<TabPosition>& positions) const;
    // One entry per leaf with a strip: the strip's window and screen rectangle.
    struct PaneRect {
        plat::Hwnd strip;
        plat::Rect rect;
    };
    std::vector<PaneRect> CollectPaneRects() const;

    // ---- building arrangements on an empty leaf ----
    // One window a tab of this frame; more are halved, split right (below with stacked) at the
    // first half's share, and each half arranged the same way.
    void ArrangeViews(const std::vector<plat::Hwnd>& windows, bool stacked, bool closable);
    // r rows (the least r with r * (r + 1) >= n), each side by side.
    void ArrangeViewsInGrid(const std::vector<plat::Hwnd>& windows);
    // Cuts this leaf into parts equal rows (columns without stacked).
    void SplitIntoRows(int32_t parts, bool stacked);
    // Every strip of the subtree lets go of its tabs, last first; their windows are hidden and
    // become children of park.
    void DetachAllTabs(plat::Hwnd park);
    // Closes the tree below this frame and its strip: an empty leaf again.
    void Collapse();

    // ---- moving tabs ----
    // What a drop moves where. kind is a DockDirection (0 nothing, 16 into the target strip).
    struct DragState {
        int32_t kind = eDockNone;
        SimpleTabControl* sourceStrip = nullptr;
        DockFrame* sourceLeaf = nullptr;
        // -1 moves every tab of the source strip.
        int32_t index = -1;
        int32_t targetPosition = -1;
        DockFrame* targetLeaf = nullptr;
        SimpleTabControl* targetStrip = nullptr;
        // Exchange the tab with the target tab instead of inserting it.
        bool swap = false;
        // While the mouse drags: the screen rectangle of what is dragged, and the redraw locks of
        // every tab window and strip of the tree.
        bool active = false;
        plat::Rect sourceRect;
        std::vector<std::unique_ptr<RedrawLock>> locks;
    };
    // On a root: the tab of window goes to the strip whose window is targetStrip, with kind 16
    // at position, with a split kind into a new half of that leaf. Drawing waits until it is done.
    void MoveTab(plat::Hwnd window, plat::Hwnd targetStrip, int32_t kind, int32_t position);
    // Carries out a filled drag record on this root.
    void DropTabs(DragState& state);

    // ---- dragging tabs with the mouse (the root holds the capture while it runs) ----
    // A leaf's strip asked to drag a tab (-1: the whole strip).
    void BeginTabDrag(const TabDragNotify& notify);
    // On the root: the pointer at a client point.
    void TrackTabDrag(plat::Point client);
    // Where a drop at the screen point lands: fills kind and the target, and the rectangle to
    // highlight; false when no leaf of the subtree is under the point.
    bool HitTestDrop(plat::Point screen, DragState& state, plat::Rect& highlight);
    // The kind of a drop at point over a strip's content rectangle (screen coordinates).
    static int32_t DropZoneAt(const plat::Rect& content, plat::Point point, bool canSplit);
    // Switches drawing off on every tab window and strip of the subtree.
    void LockRedrawForDrag(DragState& state);
    // On the root: restores the picture, releases the mouse and drops what the drag record says.
    void EndTabDrag();
    const DragState* GetDragState() const { return m_drag.get(); }
    const DragHighLighter& GetHighLighter() const { return m_highlighter; }

    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override;

private:
    // The frame's own window when it has a parent frame, else its parent window.
    plat::Hwnd UpwardTarget() const;
    plat::Hwnd ContentWindow() const;
    void EraseBackground(plat::WParam dc);
    // The answers of the two size messages, from the splitter or the frame's own extent.
    plat::LResult DragSize(int32_t edge) const;
    plat::LResult CorrectChildFrameSize(plat::WParam wParam, plat::LParam lParam);

    bool m_showTabs = true;
    std::unique_ptr<SimpleTabControl> m_strip;
    std::unique_ptr<CHoriziontalDockSplitter> m_horizontal;
    std::unique_ptr<CVerticalDockSplitter> m_vertical;
    bool m_programmaticMove = false;
    bool m_tabsAtBottom = false;
    std::unique_ptr<DockFrame> m_first;
    std::unique_ptr<DockFrame> m_second;
    DockFrame* m_parent = nullptr;
    // The tab drag of a root.
    std::unique_ptr<DragState> m_drag;
    DragHighLighter m_highlighter;
};

}  // namespace vuna
