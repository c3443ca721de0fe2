/*
 * Drives a tree list with sent mouse messages, focus changes and capture changes, and checks
 * column resizing, pane dividers, split boxes, presses on drawn glyphs, size cursors and hover
 * tips. LayoutParent counts layout reports, DragList records events and opens up inner state of
 * its base, and ResizingList puts its own rule on a dragged column's width. Make writes layout
 * fields directly, has UpdateLayout derive the rectangles from them, paints, and clears the
 * records last, so that a test sees its own effects. Send delivers a message synchronously, so the
 * checks can read the layout straight after it. Cursor, capture, focus and the title tip outlive a
 * single list, which is why tests set or release them around a drag.
 */
#include <QImage>
#include <algorithm>
#include <string>
#include <vector>

#include "ToolkitTestSupport.h"
#include "platform/Capture.h"
#include "platform/Cursor.h"
#include "platform/Focus.h"
#include "platform/Input.h"
#include "platform/MessageParams.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/MulDiv.h"
#include "platform/Painting.h"
#include "platform/Styles.h"
#include "toolkit/TitleTip.h"
#include "toolkit/TreeListView.h"

namespace vuna::test {
namespace {

using Kind = TreeListEventKind;

// A parent that counts the column-layout reports of its list.
class LayoutParent : public plat::Window {
public:
    // Make sets this back to 0 after building a list, so a test that loops over cases counts from
    // 0 in each.
    int32_t layoutChanges = 0;
    // Only counts: the result is false for the layout message too, which leaves it unhandled.
    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam, plat::LParam, plat::LResult&,
                              uint32_t) override {
        if (msg == plat::RegisterWindowMessage(u"TreeList::LayoutChanged")) {
            ++layoutChanges;
        }
        return false;
    }
};

// A list of tree rows: every line has the same indent, expander and leading image in column 0.
class DragList : public CTreeListView<DragList> {
public:
    std::vector<TreeListEvent> events;
    // Kinds for which HandleListEvent answers true; while this is empty, each event is reported
    // back as unhandled.
    std::vector<Kind> handled;
    int32_t indent = 0;
    bool expander = false;
    // At most 2, because GetCellInfo passes it as the count that goes with the two entries of
    // m_imageIndexes.
    int32_t images = 0;
    // Shows a tip for the cell under the pointer when the hover timer fires.
    bool tipOnHover = false;

    // The event is copied into the record first, so the record holds it as the list sent it,
    // before a tip is shown.
    bool HandleListEvent(TreeListEvent& e) {
        events.push_back(e);
        if (tipOnHover && e.kind == Kind::HoverTimeout) {
            ShowCellTip(true, u"", u"a cell text too long for its column", e.clientPoint, -1, false);
        }
        return std::find(handled.begin(), handled.end(), e.kind) != handled.end();
    }
    bool GetCellInfo(int64_t, int32_t column, int32_t, TreeListCellInfo& cell) {
        cell.text = u"text";
        // Column 0 alone gets the tree parts, so painted expander and image items can come from no
        // other column.
        if (column == 0) {
            cell.indent = indent;
            cell.hasChildren = expander;
            cell.showExpander = expander;
            cell.images = m_imageIndexes;
            cell.imageCount = images;
        }
        return true;
    }
    // Drops three kinds that accompany focus, hover and capture handling, so expected sequences
    // need not name them. CaptureLost stays in, and the resize test relies on finding it before
    // MouseReleased.
    std::vector<Kind> Kinds() const {
        std::vector<Kind> out;
        for (const TreeListEvent& e : events) {
            if (e.kind != Kind::FocusChanged && e.kind != Kind::MouseHover && e.kind != Kind::CaptureToSelf) {
                out.push_back(e.kind);
            }
        }
        return out;
    }
    // The first event that Kinds lists.
    TreeListEvent First() const {
        for (const TreeListEvent& e : events) {
            // The same filter as in Kinds. The two have to change together, or First() would no
            // longer be the event behind Kinds().front().
            if (e.kind != Kind::FocusChanged && e.kind != Kind::MouseHover && e.kind != Kind::CaptureToSelf) {
                return e;
            }
        }
        // With nothing to list the result is a default event, so callers check that Kinds() is not
        // empty before they trust its line.
        return TreeListEvent();
    }
    // Searches the filtered list, so it answers false for FocusChanged, MouseHover and
    // CaptureToSelf even when they were recorded.
    bool Has(Kind kind) const {
        const auto kinds = Kinds();
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    }

    using TreeListControlCore::InvertSizingBar;
    using TreeListControlCore::IsOnPaneDivider;
    using TreeListControlCore::IsOnSplitBox;
    using TreeListControlCore::m_iconSize;
    using TreeListControlCore::m_ignoreItemGlyphs;
    using TreeListControlCore::m_layout;
    using TreeListControlCore::m_rowItems;
    using TreeListControlCore::m_sizingBarRect;
    using TreeListControlCore::m_sizingColumn;
    using TreeListControlCore::m_splitterDrag;
    using TreeListControlCore::m_titleTipColumn;
    using TreeListControlCore::m_titleTipLine;
    using TreeListControlCore::m_titleTipShown;
    using TreeListControlCore::PaneDividerAt;
    using TreeListControlCore::PaneIndexAtY;

private:
    // A member rather than a local of GetCellInfo, because the cell info is still read after that
    // call returns.
    uint32_t m_imageIndexes[2] = {0, 1};
};

// A list that takes the header drag itself: it records every step and keeps the column at most
// 120 wide.
class ResizingList : public CTreeListView<ResizingList> {
public:
    // One call of ResizeDraggedColumn, with the width as asked for, before the limit of 120 is
    // applied.
    struct Step {
        int32_t column;
        int32_t width;
        bool start;
        // Lets a test compare a whole vector of steps with a single EXPECT_EQ.
        bool operator==(const Step&) const = default;
    };
    std::vector<Step> steps;

    bool GetCellInfo(int64_t, int32_t, int32_t, TreeListCellInfo& cell) {
        cell.text = u"text";
        return true;
    }
    // Takes the place of the base list's own width rule. The step is recorded before the limit, so
    // a drag to 200 shows up as 200 in steps while the column stays at 120. After the direct write
    // to the column, ColumnWidthsChanged brings the rest of the layout, such as columnsWidth, into
    // line.
    void ResizeDraggedColumn(int32_t column, int32_t width, bool start) {
        steps.push_back({column, width, start});
        m_layout.columns[size_t(column)].width = std::min(width, 120);
        ColumnWidthsChanged();
    }
    using TreeListControlCore::m_layout;
};

// Each test gets a fresh parent window. The lists are locals of the test bodies, so they are gone
// before TearDown runs.
class TreeListDraggingTest : public AppearanceWindowTest {
protected:
    void SetUp() override {
        AppearanceWindowTest::SetUp();
        ASSERT_TRUE(parent.Create(Host(), {0, 0, 320, 200}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
    }
    void TearDown() override {
        // A test that stops at a failed ASSERT in the middle of a drag would otherwise leave the
        // capture set for the next one.
        plat::ReleaseCapture();
        AppearanceWindowTest::TearDown();
    }

    // A 300 x 190 list with rows and header of the given height, the columns given, and panes
    // of the given whole rows above a last one that takes the rest.
    void Make(DragList& list, int64_t lines, std::vector<int32_t> widths, std::vector<int32_t> panes = {},
              int32_t row = 20) {
        ASSERT_TRUE(list.Create(parent.GetHwnd(), {0, 0, 300, 190}));
        list.m_layout.lineHeight = row;
        list.m_layout.headerHeight = row;
        for (const int32_t w : widths) {
            list.AddColumn(u"Col", w, 100, 0, -1, -1, 0);
        }
        list.SetLineCount(lines);
        // Each entry sizes the pane that is last so far and appends a new one below it. With {4},
        // pane 0 gets 4 rows and pane 1 is added to take the rest; with {} the list keeps its
        // single pane.
        for (size_t i = 0; i < panes.size(); ++i) {
            list.m_layout.panes[i].visibleLines = panes[i];
            list.m_layout.panes.push_back(TreeListPane());
        }
        // The fields above were written directly, so the rectangles are out of date until this
        // call.
        list.UpdateLayout(-1, false);
        Repaint(list);
        // Cleared last, so that events and reports caused by the set-up do not count in the test.
        list.events.clear();
        parent.layoutChanges = 0;
    }
    // UpdateWindow paints at once, so pictures and m_rowItems are current when this returns.
    static void Repaint(DragList& list) {
        list.InvalidateAll();
        plat::UpdateWindow(list.GetHwnd());
        plat::test::Drain();
    }
    // Takes client coordinates. The cursor is moved to the same spot on the screen first, so code
    // that asks for the cursor position agrees with the point in the message. Points may lie
    // outside the list, even at negative x, as happens in a drag under capture.
    static void Send(DragList& list, plat::MsgId msg, plat::Point p, plat::WParam w = 0) {
        plat::SetCursorPos(plat::ClientToScreen(list.GetHwnd(), p));
        plat::SendMessage(list.GetHwnd(), msg, w, plat::MakeLParam(p.x, p.y));
    }
    // Advances the test clock in steps of 10, so Ticks(50) covers 500 without any real waiting.
    static void Ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            plat::test::Clock().Advance(10);
        }
    }
    // What the list shows after a paint of everything.
    static QImage FreshPicture(DragList& list) {
        Repaint(list);
        return plat::test::Snapshot(list.GetHwnd());
    }
    // Half the width of the sizing bar, scaled with the screen: 2 at 96 dpi and 3 at 144. The bar
    // reaches this far to either side of the dragged edge.
    static int32_t Bar() { return plat::MulDiv(2, Manager().GetScreenDpi().horizontal, 96); }

    // Lists are created inside this window, which is how their layout reports reach the counter.
    LayoutParent parent;
};

TEST_F(TreeListDraggingTest, PaneDividersSplitBoxesAndPaneRowsUnderThePointer) {
    DragList list;
    // Panes of 4 rows (rect 20 .. 100) and of the rest, 4 pixels apart.
    Make(list, 1000, {500}, {4});
    TreeListLayout& l = list.m_layout;
    ASSERT_EQ(l.panes.size(), 2u);
    const int32_t bottom = l.panes[0].rect.bottom;
    const int32_t second = l.panes[1].rect.top;
    ASSERT_EQ(bottom, 100);
    l.splitBoxHeight = 9;
    list.UpdateLayout(-1, false);
    const int32_t strip = l.panes[0].scrollStrip.left;
    struct Case {
        plat::Point point;
        // Index of the pane above the divider, or -1 away from any divider.
        int32_t divider;
        // Index of the pane whose rows are at that height, or -1 in the gap between panes.
        int32_t paneAtY;
        bool splitBox;
    };
    // The band reaches lineHeight / 5 = 4 above the first pane's bottom and as far below.
    const Case cases[] = {
        {{50, bottom - 4}, 0, 0, false},
        {{50, bottom - 5}, -1, 0, false},
        {{50, bottom}, 0, 0, false},
        {{50, bottom + 3}, 0, -1, false},
        {{50, bottom + 4}, -1, 1, false},
        {{50, second}, -1, 1, false},
        // Both ends of a pane count for its rows.
        {{50, l.panes[1].rect.bottom}, -1, 1, false},
        {{50, l.panes[1].rect.bottom + 1}, -1, -1, false},
        // The split box: the top splitBoxHeight pixels of every pane, from the strip's left on.
        {{strip, l.panes[0].rect.top}, -1, 0, true},
        {{strip + 5, l.panes[0].rect.top + 8}, -1, 0, true},
        {{strip, l.panes[0].rect.top + 9}, -1, 0, false},
        {{strip - 1, l.panes[0].rect.top}, -1, 0, false},
        {{strip, second + 2}, -1, 1, true},
        // The band of the last pane is no divider.
        {{50, l.panes[1].rect.bottom - 1}, -1, 1, false},
    };
    // With the first pane ending at 100 and the second starting at 104, y 96 and 103 hit divider 0
    // while 95 and 104 miss it. At 96 and 100 the point counts for pane 0 as well: the divider
    // band overlaps the rows, and the two questions are answered independently.
    for (const Case& c : cases) {
        EXPECT_EQ(list.PaneDividerAt(c.point), c.divider) << c.point.x << "," << c.point.y;
        EXPECT_EQ(list.IsOnPaneDivider(c.point), c.divider >= 0) << c.point.x << "," << c.point.y;
        EXPECT_EQ(list.PaneIndexAtY(c.point), c.paneAtY) << c.point.x << "," << c.point.y;
        EXPECT_EQ(list.IsOnSplitBox(c.point), c.splitBox) << c.point.x << "," << c.point.y;
    }
    // Without a height or with splitting off there is no split box.
    l.splitBoxHeight = 0;
    // A changed layout field takes effect through UpdateLayout, so the call is repeated after each
    // change here.
    list.UpdateLayout(-1, false);
    EXPECT_FALSE(list.IsOnSplitBox({strip, l.panes[0].rect.top}));
    // The height is put back so that splitEnabled alone can account for the missing split box
    // below.
    l.splitBoxHeight = 9;
    l.splitEnabled = false;
    list.UpdateLayout(-1, false);
    EXPECT_FALSE(list.IsOnSplitBox({strip, l.panes[0].rect.top}));
}

TEST_F(TreeListDraggingTest, AColumnResizeFollowsThePointerFromTheColumnsLeftEdge) {
    DragList list;
    // Column 1 starts at 250 in column coordinates; scrolled by 100 its right edge is at 250.
    Make(list, 100, {250, 100, 100, 300});
    list.SetHorizontalOffset(100);
    Repaint(list);
    // The numbers below assume this exact offset; a clamped scroll position would shift all of
    // them.
    ASSERT_EQ(list.m_layout.hScrollPos, 100);
    const int32_t y = list.m_layout.headerRect.top + 5;
    struct Case {
        int32_t x;
        int32_t width;
        int32_t barX;
    };
    // The width is x + hScrollPos - column start. For x = 200 that is 200 + 100 - 250 = 50, and
    // for x = 100 it is -50, which is held at 0. Seen in the window, the column's left edge is at
    // 250 - 100 = 150, so the bar goes no further left than that.
    const Case cases[] = {
        {200, 50, 200},
        {320, 170, 320},
        // Left of the column's own edge: no width, and the bar stays on that edge.
        {100, 0, 150},
        {-40, 0, 150},
        {150, 0, 150},
        {151, 1, 151},
    };
    // Starting from the arrow proves that the size cursor found afterwards was set by the press.
    plat::SetCursor(plat::LoadCursor(plat::IDC_ARROW));
    Send(list, plat::WM_LBUTTONDOWN, {252, y}, 1);
    EXPECT_EQ(list.m_sizingColumn, 1);
    EXPECT_EQ(plat::GetCapture(), list.GetHwnd());
    EXPECT_EQ(plat::GetCursor(), plat::LoadCursor(plat::IDC_SIZEWE));
    // The press is 2 pixels right of the edge at 250, and 252 + 100 - 250 gives 102 before any
    // move.
    EXPECT_EQ(list.m_layout.columns[1].width, 102) << "the edge jumps to the press point";
    EXPECT_TRUE(list.Kinds().empty());
    for (const Case& c : cases) {
        plat::SetCursor(plat::LoadCursor(plat::IDC_ARROW));
        // y 120 is down in the rows: once the list has the capture, the pointer need not stay in
        // the header.
        Send(list, plat::WM_MOUSEMOVE, {c.x, 120}, 1);
        EXPECT_EQ(list.m_layout.columns[1].width, c.width) << c.x;
        EXPECT_EQ(list.m_sizingBarRect,
                  (plat::Rect{c.barX - Bar(), 0, c.barX + Bar(), list.m_layout.headerRect.Height()}))
            << c.x;
        EXPECT_EQ(plat::GetCursor(), plat::LoadCursor(plat::IDC_SIZEWE)) << c.x;
    }
    EXPECT_EQ(list.m_layout.columns[0].width, 250);
    EXPECT_EQ(list.m_layout.columns[2].width, 100);

    // The bar is the only difference from a plain paint of the new widths.
    const QImage shown = plat::test::Snapshot(list.GetHwnd());
    // Inverting twice restores the picture. The first call takes the bar off for the plain
    // snapshot, and the second puts it back so that the release finds the state it expects.
    list.InvertSizingBar();
    const QImage plain = plat::test::Snapshot(list.GetHwnd());
    list.InvertSizingBar();
    const plat::Rect bar = list.m_sizingBarRect;
    int32_t inside = 0;
    int32_t outside = 0;
    for (int32_t py = 0; py < shown.height(); ++py) {
        for (int32_t px = 0; px < shown.width(); ++px) {
            if (shown.pixel(px, py) != plain.pixel(px, py)) {
                (plat::PtInRect(bar, {px, py}) ? inside : outside) += 1;
            }
        }
    }
    // Without this check the test would also pass if no bar were drawn at all.
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);

    Send(list, plat::WM_LBUTTONUP, {150, 120});
    EXPECT_EQ(list.Kinds(), (std::vector<Kind>{Kind::CaptureLost, Kind::MouseReleased}))
        << "a release that ends a resize is no click";
    // The press and six moves each changed the width, but the parent is told once, at the end.
    EXPECT_EQ(parent.layoutChanges, 1);
}

TEST_F(TreeListDraggingTest, AListWithItsOwnResizeRuleGetsEveryStepOfTheDrag) {
    ResizingList list;
    ASSERT_TRUE(list.Create(parent.GetHwnd(), {0, 0, 300, 190}));
    list.m_layout.lineHeight = 20;
    list.m_layout.headerHeight = 20;
    for (const int32_t w : {100, 100, 50}) {
        list.AddColumn(u"Col", w, 100, 0, -1, -1, 0);
    }
    list.SetLineCount(10);
    list.UpdateLayout(-1, false);
    const int32_t y = list.m_layout.headerRect.top + 5;
    // The fixture's Send takes a DragList, so this test needs its own. It passes 1 as the key
    // state for each message, the release included.
    auto send = [&](plat::MsgId msg, plat::Point p) {
        plat::SetCursorPos(plat::ClientToScreen(list.GetHwnd(), p));
        plat::SendMessage(list.GetHwnd(), msg, 1, plat::MakeLParam(p.x, p.y));
    };
    using Step = ResizingList::Step;
    send(plat::WM_LBUTTONDOWN, {102, y});
    send(plat::WM_MOUSEMOVE, {150, 60});
    send(plat::WM_MOUSEMOVE, {80, 60});
    send(plat::WM_MOUSEMOVE, {200, 60});
    send(plat::WM_LBUTTONUP, {200, 60});
    // The press is already a step, marked as the start, with the width at the press point. The
    // release at 200 adds none.
    EXPECT_EQ(list.steps,
              (std::vector<Step>{{0, 102, true}, {0, 150, false}, {0, 80, false}, {0, 200, false}}));
    // The list's rule holds, and the other columns and the total follow from it.
    EXPECT_EQ(list.m_layout.columns[0].width, 120);
    EXPECT_EQ(list.m_layout.columns[1].width, 100);
    // 120 + 100 + 50: the limited width goes into the total, not the 200 asked for.
    EXPECT_EQ(list.m_layout.columnsWidth, 270);
    EXPECT_EQ(parent.layoutChanges, 1);
    // The next drag starts afresh.
    list.steps.clear();
    // Column 0 now ends at 120, so column 1 ends at 220. A press at 221 makes it 101 wide, and the
    // total becomes 120 + 101 + 50 = 271.
    send(plat::WM_LBUTTONDOWN, {221, y});
    send(plat::WM_LBUTTONUP, {221, y});
    EXPECT_EQ(list.steps, (std::vector<Step>{{1, 101, true}}));
    EXPECT_EQ(list.m_layout.columnsWidth, 271);
}

TEST_F(TreeListDraggingTest, HowEverAResizeEndsTheParentHearsOnceAndNoBarIsLeft) {
    enum How { kMessage, kFocusLost, kCaptureTaken };
    struct Case {
        const char* name;
        How how;
        // Sent in the kMessage cases; the other two end the drag through a focus or capture call
        // and leave this at 0.
        plat::MsgId msg;
    };
    const Case cases[] = {
        {"release", kMessage, plat::WM_LBUTTONUP},
        {"right press", kMessage, plat::WM_RBUTTONDOWN},
        {"right release", kMessage, plat::WM_RBUTTONUP},
        {"focus lost", kFocusLost, 0},
        {"capture taken", kCaptureTaken, 0},
    };
    for (const Case& c : cases) {
        DragList list;
        Make(list, 100, {100, 100, 300});
        // The list must own the focus first, or the focus-lost case would have nothing to take
        // away.
        plat::SetFocus(list.GetHwnd());
        const int32_t y = list.m_layout.headerRect.top + 5;
        Send(list, plat::WM_LBUTTONDOWN, {100, y}, 1);
        Send(list, plat::WM_MOUSEMOVE, {140, 60}, 1);
        ASSERT_EQ(list.m_layout.columns[0].width, 140) << c.name;
        ASSERT_FALSE(list.m_sizingBarRect.IsEmpty()) << c.name;
        // Declared outside the branch so that the window, and the capture it took, still exist
        // during the checks below.
        plat::Window other;
        if (c.how == kFocusLost) {
            plat::SetFocus(parent.GetHwnd());
        } else if (c.how == kCaptureTaken) {
            ASSERT_TRUE(
                other.Create(parent.GetHwnd(), {0, 0, 10, 10}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
            plat::SetCapture(other.GetHwnd());
        } else {
            Send(list, c.msg, {140, 60});
        }
        EXPECT_EQ(parent.layoutChanges, 1) << c.name;
        EXPECT_EQ(list.m_sizingColumn, -1) << c.name;
        EXPECT_TRUE(list.m_sizingBarRect.IsEmpty()) << c.name;
        // The list gives up its own capture, but it must not release one that another window has
        // just taken.
        EXPECT_EQ(plat::GetCapture(), c.how == kCaptureTaken ? other.GetHwnd() : plat::Hwnd()) << c.name;
        // Taken before FreshPicture, which repaints everything and would wipe out a leftover bar.
        // Equal pictures mean the end of the drag had already removed it.
        const QImage after = plat::test::Snapshot(list.GetHwnd());
        EXPECT_EQ(after, FreshPicture(list)) << c.name;
        // Nothing else ends it a second time.
        Send(list, plat::WM_LBUTTONUP, {140, 60});
        Send(list, plat::WM_MOUSEMOVE, {180, 60});
        // Width and count both stay put although the pointer went on to 180, so no sizing state
        // survived.
        EXPECT_EQ(parent.layoutChanges, 1) << c.name;
        EXPECT_EQ(list.m_layout.columns[0].width, 140) << c.name;
        // True in the capture case alone. The window goes before the next case starts with a new
        // list.
        if (other.IsWindow()) {
            plat::ReleaseCapture();
            plat::DestroyWindow(other.GetHwnd());
        }
    }
}

TEST_F(TreeListDraggingTest, ADividerDragGivesThePaneAboveTheNearestWholeLine) {
    struct Case {
        int32_t offset;  // pointer y below the first pane's top
        int32_t lines;
    };
    // 16-pixel rows: half a row counts up.
    const Case cases[] = {{8, 1}, {7, 0}, {24, 2}, {23, 1}, {-30, 0}, {80, 5}};
    // The count is (offset + 8) / 16 rounded down: 24 gives 32 / 16 = 2, and 23 gives 31 / 16, so
    // 1. An offset of -30 is held at 0.
    for (const Case& c : cases) {
        DragList list;
        Make(list, 1000, {500}, {3}, 16);
        // Refers to the layout, not to one of its panes: the drag can remove a pane, and a
        // reference to an element would not survive that.
        const TreeListLayout& l = list.m_layout;
        ASSERT_EQ(l.panes.size(), 2u);
        const int32_t top = l.panes[0].rect.top;
        const int32_t total = l.panes[0].visibleLines + l.panes[1].visibleLines;
        plat::SetCursor(plat::LoadCursor(plat::IDC_ARROW));
        // One pixel below the pane is within the divider band, which for 16-pixel rows reaches 16
        // / 5 = 3 pixels.
        Send(list, plat::WM_LBUTTONDOWN, {60, l.panes[0].rect.bottom + 1}, 1);
        EXPECT_EQ(list.m_splitterDrag, 0);
        EXPECT_EQ(plat::GetCursor(), plat::LoadCursor(plat::IDC_SIZENS));
        EXPECT_EQ(list.Kinds(), std::vector<Kind>{}) << "a divider press is no line press";
        Send(list, plat::WM_MOUSEMOVE, {60, top + c.offset}, 1);
        EXPECT_EQ(l.panes[0].visibleLines, c.lines) << c.offset;
        // Rows only move across the divider: what the upper pane gains, the lower one loses.
        EXPECT_EQ(l.panes[0].visibleLines + l.panes[1].visibleLines, total) << c.offset;
        EXPECT_EQ(l.panes[1].rect.bottom, l.innerRect.bottom) << c.offset;
        Send(list, plat::WM_LBUTTONUP, {60, top + c.offset});
        EXPECT_EQ(list.m_splitterDrag, -1);
        EXPECT_EQ(parent.layoutChanges, 0) << "only column resizes are reported";
        // A pane left without height goes when the drag ends.
        EXPECT_EQ(l.panes.size(), c.lines > 0 ? 2u : 1u) << c.offset;
        // Removing a pane must leave activePane a valid index into the shorter vector.
        EXPECT_LT(l.activePane, int32_t(l.panes.size()));
    }
}

TEST_F(TreeListDraggingTest, ADividerDragOutlivesTheFocusButNotTheCapture) {
    DragList list;
    Make(list, 1000, {500}, {3});
    const TreeListLayout& l = list.m_layout;
    plat::SetFocus(list.GetHwnd());
    Send(list, plat::WM_LBUTTONDOWN, {60, l.panes[0].rect.bottom + 1}, 1);
    ASSERT_EQ(list.m_splitterDrag, 0);
    // Unlike a column resize, which ends when the focus leaves, this drag depends on the capture
    // alone.
    plat::SetFocus(parent.GetHwnd());
    Send(list, plat::WM_MOUSEMOVE, {60, l.panes[0].rect.top + 5 * 20}, 1);
    EXPECT_EQ(l.panes[0].visibleLines, 5) << "the focus going elsewhere leaves the drag running";
    plat::Window other;
    ASSERT_TRUE(other.Create(parent.GetHwnd(), {0, 0, 10, 10}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
    // Setting the capture elsewhere ends the drag during this very call, as the next line shows.
    plat::SetCapture(other.GetHwnd());
    EXPECT_EQ(list.m_splitterDrag, -1);
    EXPECT_EQ(plat::GetCapture(), other.GetHwnd()) << "the other window keeps what it took";
    // Two rows down would give 2 if the drag were still alive; the pane keeps its 5.
    Send(list, plat::WM_MOUSEMOVE, {60, l.panes[0].rect.top + 2 * 20});
    EXPECT_EQ(l.panes[0].visibleLines, 5);
    plat::ReleaseCapture();
}

TEST_F(TreeListDraggingTest, ASplitInsertsAPaneAboveTheDividerItDrags) {
    DragList list;
    Make(list, 1000, {500});
    TreeListLayout& l = list.m_layout;
    l.splitBoxHeight = 9;
    list.UpdateLayout(-1, false);
    // A top line other than 0 makes it possible to tell the old pane from the one inserted above
    // it.
    list.SetTopLine(300, 0);
    const plat::Point box{l.panes[0].splitBoxRect.left + 3, l.panes[0].rect.top + 4};
    ASSERT_TRUE(list.IsOnSplitBox(box));
    plat::SetCursor(plat::LoadCursor(plat::IDC_ARROW));
    Send(list, plat::WM_MOUSEMOVE, box);
    EXPECT_EQ(plat::GetCursor(), plat::LoadCursor(plat::IDC_SIZENS));
    Send(list, plat::WM_LBUTTONDOWN, box, 1);
    // The new pane takes index 0 with no rows and the old one moves to index 1, so the drag that
    // starts at once is on divider 0.
    ASSERT_EQ(l.panes.size(), 2u);
    EXPECT_EQ(list.m_splitterDrag, 0);
    EXPECT_EQ(plat::GetCapture(), list.GetHwnd());
    EXPECT_EQ(l.panes[0].visibleLines, 0);
    EXPECT_EQ(l.panes[1].topLine, 300) << "the pane split from keeps its place";
    // 62 pixels below the top is nearest to 3 rows of 20.
    Send(list, plat::WM_MOUSEMOVE, {box.x, l.panes[0].rect.top + 3 * 20 + 2}, 1);
    EXPECT_EQ(l.panes[0].visibleLines, 3);
    // The gap between panes is 4 pixels, the same as lineHeight / 5 for these rows.
    EXPECT_EQ(l.panes[1].rect.top, l.panes[0].rect.bottom + 4);
    Send(list, plat::WM_LBUTTONUP, {box.x, l.panes[0].rect.top + 3 * 20 + 2});
    EXPECT_EQ(l.panes.size(), 2u);
    EXPECT_EQ(plat::GetCapture(), plat::Hwnd());

    // A split released where it began leaves a pane of no rows, which goes; the active pane, the
    // second of two, is then the last there is.
    l.activePane = 1;
    const plat::Point lower{box.x, l.panes[1].rect.top + 2};
    ASSERT_TRUE(list.IsOnSplitBox(lower));
    Send(list, plat::WM_LBUTTONDOWN, lower, 1);
    EXPECT_EQ(l.panes.size(), 3u);
    // The pane was inserted at index 1, above the one whose box was pressed, so its divider is
    // number 1.
    EXPECT_EQ(list.m_splitterDrag, 1);
    Send(list, plat::WM_LBUTTONUP, lower);
    EXPECT_EQ(l.panes.size(), 2u);
    EXPECT_LT(l.activePane, 2);
    // Dragging the divider to the bottom leaves the last pane no room: it goes, and the active
    // pane with it.
    Send(list, plat::WM_LBUTTONDOWN, {60, l.panes[0].rect.bottom + 1}, 1);
    ASSERT_EQ(list.m_splitterDrag, 0);
    // y 400 is far below the list, which is 190 high, so the upper pane takes all the rows.
    Send(list, plat::WM_MOUSEMOVE, {60, 400}, 1);
    Send(list, plat::WM_LBUTTONUP, {60, 400});
    EXPECT_EQ(l.panes.size(), 1u);
    EXPECT_EQ(l.activePane, 0);
    EXPECT_EQ(l.panes[0].rect.bottom, l.innerRect.bottom);
}

TEST_F(TreeListDraggingTest, SizeCursorsShowWhereTheyBelongAndNowhereElse) {
    DragList list;
    Make(list, 1000, {100, 400}, {4});
    TreeListLayout& l = list.m_layout;
    l.splitBoxHeight = 9;
    list.UpdateLayout(-1, false);
    // The loop sets the arrow before each move, so finding it afterwards means the move brought up
    // no size cursor.
    const uint32_t none = plat::IDC_ARROW;
    struct Case {
        const char* name;
        plat::Point point;
        uint32_t cursor;
    };
    const int32_t header = l.headerRect.top + 5;
    const int32_t strip = l.panes[0].scrollStrip.left + 2;
    const Case cases[] = {
        {"header on a divider", {103, header}, plat::IDC_SIZEWE},
        {"header off a divider", {50, header}, none},
        {"a row under a divider", {103, 50}, none},
        {"split box", {strip, l.panes[1].rect.top + 3}, plat::IDC_SIZENS},
        {"pane divider", {50, l.panes[0].rect.bottom + 2}, plat::IDC_SIZENS},
        {"cell", {50, l.panes[0].rect.top + 30}, none},
        {"scroll bar", {strip, l.panes[1].rect.top + 40}, none},
        {"horizontal bar", {50, l.hScrollRect.top + 3}, none},
    };
    for (const Case& c : cases) {
        plat::SetCursor(plat::LoadCursor(plat::IDC_ARROW));
        // No press comes before these moves: the cursors answer to hovering alone.
        Send(list, plat::WM_MOUSEMOVE, c.point);
        EXPECT_EQ(plat::GetCursor(), plat::LoadCursor(c.cursor)) << c.name;
    }
}

TEST_F(TreeListDraggingTest, PressesOnAnExpanderOrAnImageHitWhatIsDrawn) {
    struct Case {
        const char* name;
        int32_t hScroll;
        int32_t indent;
    };
    // At hScrollPos 100 an expander of indent 2 (x 42 in column coordinates) is out of view.
    const Case cases[] = {{"unscrolled", 0, 0}, {"scrolled", 30, 2}, {"far scrolled", 100, 6}};
    // The metrics that size the expander box.
    Manager().Initialize(nullptr, 96);
    for (const Case& c : cases) {
        DragList list;
        // Set before Make, because the paint at its end already asks GetCellInfo for the tree
        // parts.
        list.expander = true;
        list.images = 2;
        list.indent = c.indent;
        Make(list, 50, {400, 300});
        ASSERT_GT(list.m_iconSize.cx, 0);
        list.SetHorizontalOffset(c.hScroll);
        Repaint(list);
        ASSERT_EQ(list.m_layout.hScrollPos, c.hScroll);
        // The items of the last row painted, in column coordinates.
        plat::Rect box;
        plat::Rect image;
        for (const CellDrawItem& item : list.m_rowItems) {
            if (item.kind == eDrawItem_Expander) box = item.rect;
            if (item.kind == eDrawItem_Image && image.IsEmpty()) image = item.rect;
        }
        ASSERT_FALSE(box.IsEmpty()) << c.name;
        ASSERT_FALSE(image.IsEmpty()) << c.name;
        const TreeListPane& pane = list.m_layout.panes[0];
        // Added to a column coordinate, this gives the x in the window: with a scroll of 30,
        // column x 50 appears 30 pixels further left.
        const int32_t dx = pane.rect.left - c.hScroll;
        const int32_t row = pane.rect.top + 2 * 20;
        const int32_t mid = row + (box.top + box.bottom) / 2;
        // An expander also takes presses this far outside its drawn box, 3 pixels at 96 dpi.
        const int32_t grow = plat::MulDiv(3, Manager().GetScreenDpi().horizontal, 96);
        struct Press {
            plat::Point point;
            Kind kind;
        };
        // The left limit is box.left - grow, and one pixel further is a plain press. On the right
        // the last hit is box.right - 1 + grow, since a rectangle's right edge is exclusive. One
        // icon width past the first image lands on the second, and two icons with their insets
        // lead past both.
        const Press presses[] = {
            {{dx + (box.left + box.right) / 2, mid}, Kind::ExpanderClick},
            {{dx + box.left - grow, mid}, Kind::ExpanderClick},
            {{dx + box.right - 1 + grow, row + box.top - grow}, Kind::ExpanderClick},
            {{dx + box.left - grow - 1, mid}, Kind::LeftDown},
            {{dx + (image.left + image.right) / 2, row + 10}, Kind::ImageClick},
            {{dx + image.right + list.m_iconSize.cx, row + 10}, Kind::ImageClick},
            {{dx + image.left + 2 * (list.m_iconSize.cx + list.m_layout.cellInset) + 1, row + 10},
             Kind::LeftDown},
            {{250, row + 10}, Kind::LeftDown},
        };
        for (const Press& p : presses) {
            list.events.clear();
            Send(list, plat::WM_LBUTTONDOWN, p.point, 1);
            Send(list, plat::WM_LBUTTONUP, p.point);
            ASSERT_FALSE(list.Kinds().empty()) << c.name;
            EXPECT_EQ(list.Kinds().front(), p.kind) << c.name << " at " << p.point.x << "," << p.point.y;
            EXPECT_EQ(list.First().line, 2) << c.name;
        }
        // A press on the drawn box leaves no pending press behind.
        list.events.clear();
        const plat::Point onBox{dx + (box.left + box.right) / 2, mid};
        Send(list, plat::WM_LBUTTONDOWN, onBox, 1);
        // With a press still pending, a 10-pixel move with the button down could start a drag.
        Send(list, plat::WM_MOUSEMOVE, {onBox.x + 10, onBox.y}, 1);
        EXPECT_FALSE(list.Has(Kind::DragStart)) << c.name;
        Send(list, plat::WM_LBUTTONUP, onBox);
        // With the glyphs ignored, and below the last line, a press is a plain one.
        list.m_ignoreItemGlyphs = true;
        list.events.clear();
        Send(list, plat::WM_LBUTTONDOWN, onBox, 1);
        EXPECT_EQ(list.Kinds(), std::vector<Kind>{Kind::LeftDown}) << c.name;
        Send(list, plat::WM_LBUTTONUP, onBox);
        // Switched back on, so that the plain press in the next check is due to the line count
        // alone.
        list.m_ignoreItemGlyphs = false;
        // Two lines are numbers 0 and 1, so the same point now lies below the last one.
        list.SetLineCount(2);
        list.events.clear();
        Send(list, plat::WM_LBUTTONDOWN, onBox, 1);
        EXPECT_EQ(list.Kinds(), std::vector<Kind>{Kind::LeftDown}) << c.name;
        Send(list, plat::WM_LBUTTONUP, onBox);
    }
}

TEST_F(TreeListDraggingTest, ATipTheListShowsOnHoverStaysWhileThePointerStaysInItsCell) {
    // The tip window is shared through GetTitleTip and not owned by the list, so the test creates
    // it first and destroys it at the end.
    CreateTitleTip(Host());
    DragList list;
    list.tipOnHover = true;
    Make(list, 100, {120, 160});
    const int32_t y = list.m_layout.panes[0].rect.top + 2 * 20 + 5;
    auto visible = [] { return plat::IsWindowVisible(GetTitleTip()->GetHwnd()); };
    Send(list, plat::WM_MOUSEMOVE, {40, y});
    // Gives the hover timer time to fire; HandleListEvent then shows the tip from within the
    // HoverTimeout event, which is how the cell gets recorded.
    Ticks(50);
    ASSERT_TRUE(visible());
    EXPECT_TRUE(list.m_titleTipShown);
    EXPECT_EQ(list.m_titleTipLine, 2);
    EXPECT_EQ(list.m_titleTipColumn, 0);
    // Within the cell the tip stays; onto the next column or line it goes.
    Send(list, plat::WM_MOUSEMOVE, {60, y + 3});
    EXPECT_TRUE(visible());
    // Column 0 is 120 wide, so x 150 is in column 1 of the same line.
    Send(list, plat::WM_MOUSEMOVE, {150, y + 3});
    EXPECT_FALSE(visible());
    EXPECT_FALSE(list.m_titleTipShown);
    EXPECT_EQ(list.m_titleTipLine, -1);
    Ticks(50);
    ASSERT_TRUE(visible());
    EXPECT_EQ(list.m_titleTipColumn, 1);
    Send(list, plat::WM_MOUSEMOVE, {150, y + 20});
    EXPECT_FALSE(visible());
    // Into the header it goes too.
    Ticks(50);
    ASSERT_TRUE(visible());
    Send(list, plat::WM_MOUSEMOVE, {150, list.m_layout.headerRect.top + 3});
    EXPECT_FALSE(visible());

    // Shown by the list outside a hover, no cell is recorded: hiding the cell's tip leaves it.
    const plat::Point at{30, 30};
    list.ShowCellTip(true, u"Title", u"body", at, -1, false);
    EXPECT_TRUE(visible());
    EXPECT_TRUE(list.m_titleTipShown);
    Send(list, plat::WM_MOUSEMOVE, {150, list.m_layout.headerRect.top + 3});
    EXPECT_TRUE(visible());
    // The flag covers the tip of a recorded cell, so it can be false while the tip window is still
    // up. An explicit ShowCellTip(false, ...) then takes the window down.
    EXPECT_FALSE(list.m_titleTipShown);
    list.ShowCellTip(false, u"", u"", at, -1, false);
    EXPECT_FALSE(visible());
    DestroyTitleTip();
}

}  // namespace
}  // namespace vuna::test
