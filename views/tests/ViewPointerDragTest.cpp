/*
 * Checks the drags that start on a view's own parts: scroll thumbs, the divider between panes and
 * column borders. The static formulas are tested first as plain arithmetic; the other tests press,
 * move and release through window messages and compare the layout after each move. PointerDragKind
 * tells which drag is running: 1 for a thumb, 2 for the divider, 3 for a column border and 0 for
 * none. The layout is read anew through L(), as each move may change it.
 */
#include <cmath>

#include "ViewFixture.h"
#include "platform/core/MulDiv.h"
#include "platform/windows/Capture.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "toolkit/TreeListControlCore.h"

namespace vuna::test {
namespace {

using View = CLargeFileView;

// A view whose first pane is split off, as the split box makes it.
class SplitView : public CLargeFileView {
public:
    SplitView(const std::u16string& path, const CIRecentFileSetting& entry)
        : CLargeFileView(path, entry, 0) {}
    // The new pane goes in front, so the old one moves to index 1 and gives up 5 rows; the total
    // stays the same. The pane needs its pointer to the layout before UpdateLayout works on it.
    void AddPane() {
        TreeListPane added;
        added.layout = &m_layout;
        m_layout.panes.insert(m_layout.panes.begin(), std::move(added));
        m_layout.panes[0].visibleLines = 5;
        m_layout.panes[1].visibleLines -= 5;
        UpdateLayout(-1, false);
    }
};

// Counts "TreeList::LayoutChanged" from its children.
class LayoutListener : public plat::Window {
public:
    int changes = 0;
    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam, plat::LParam, plat::LResult& result,
                              uint32_t) override {
        // The message id is registered at run time, so it is compared here and cannot be a case
        // label. Other messages return false and count as not handled.
        if (msg != TreeListControlCore::RegisterLayoutChangedMessage()) {
            return false;
        }
        ++changes;
        result = 0;
        return true;
    }
};

class ViewPointerDragTest : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        // 96 dpi is the scale at which a point is one pixel for the tests that do not set their
        // own.
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
    }
    void Open(bool split = false) {
        // 3000 rows of more than 400 characters make the content larger than the window both ways,
        // so both thumbs have room to move.
        const std::string path = WriteLines("drag.log", 3000, [](int64_t i) {
            return "row " + std::to_string(i) + " " + std::string(400, 'x');
        });
        OpenView(path, NewEntry(path));
        if (split) {
            // In the same per-file window.
            const plat::Hwnd parent = plat::GetParent(view->GetHwnd());
            // The parent was read from the old view's window, so that had to come before the
            // close. The new view then takes the old one's place under the same parent.
            CloseView();
            auto v = std::make_unique<SplitView>(Orvik::fromUtf8(path), NewEntry(path));
            ASSERT_TRUE(v->Create(parent, {0, 0, kViewSize.cx, kViewSize.cy}));
            v->InitializeContent();
            // The plain pointer is taken before the move empties v. The view member owns the
            // object, so splitView is good only as long as that view is open.
            splitView = v.get();
            view = std::move(v);
        }
        ASSERT_TRUE(PumpUntilIndexed());
        plat::UpdateWindow(view->GetHwnd());
        // Split last, because AddPane takes its rows from a pane whose visible lines are already
        // laid out.
        if (split) splitView->AddPane();
    }
    const TreeListLayout& L() const { return view->GetLayout(); }
    void Send(plat::MsgId msg, plat::Point p) {
        plat::SetCursorPos(plat::ClientToScreen(view->GetHwnd(), p));
        // The button is held in the key state from the press to the release, and the moves between
        // carry it in their flags too.
        if (msg == plat::WM_LBUTTONDOWN) plat::SetKeyDown(plat::VK_LBUTTON, true);
        if (msg == plat::WM_LBUTTONUP) plat::SetKeyDown(plat::VK_LBUTTON, false);
        plat::SendMessage(view->GetHwnd(), msg, msg == plat::WM_LBUTTONUP ? 0 : plat::MK_LBUTTON,
                          plat::PackPoint(p));
    }
    SplitView* splitView = nullptr;
};

// The formulas alone, with the divisors that give no move.
TEST_F(ViewPointerDragTest, DragFormulas) {
    // The top line is (lines - rows) * (y - top) / length, rounded, with the pointer first held
    // within the track. 980 * 100 / 200 gives 490, and one pixel gives 4.9, so 5. A y of 900
    // counts as the end of the track and gives 980.
    struct Thumb {
        int64_t lines, rows;
        int32_t y, top, length;
        bool moves;
        int64_t expected;
    };
    const Thumb thumbs[] = {
        {1000, 20, 50, 50, 200, true, 0},    {1000, 20, 150, 50, 200, true, 490},
        {1000, 20, 51, 50, 200, true, 5},    {1000, 20, 40, 50, 200, true, 0},
        {1000, 20, 900, 50, 200, true, 980}, {1000, 20, 250, 50, 200, true, 980},
        {1000, 20, 150, 50, 0, false, 0},    {1000, 20, 150, 50, -7, false, 0},
        {10, 20, 150, 50, 200, true, -5},  // fewer lines than rows: the template clamps
    };
    for (const Thumb& t : thumbs) {
        // The start value is one that no case expects, so a result that was not written cannot
        // look right. The value is compared only where the formula reports a move.
        int64_t top = -99;
        EXPECT_EQ(View::ThumbDragTopLine(t.lines, t.rows, t.y, t.top, t.length, top), t.moves) << t.y;
        if (t.moves) {
            EXPECT_EQ(top, t.expected) << t.y << " in " << t.length;
        }
    }
    // The same rule for the horizontal offset: 1500 * 150 / 300 is 750, and an x beyond the track
    // stops at 1500. A track without width gives no move, which also avoids the division by zero.
    struct Horizontal {
        int32_t content, client, x, left, width;
        bool moves;
        int32_t expected;
    };
    const Horizontal horizontals[] = {
        {2000, 500, 160, 10, 300, true, 750}, {2000, 500, 11, 10, 300, true, 5},
        {2000, 500, 0, 10, 300, true, 0},     {2000, 500, 400, 10, 300, true, 1500},
        {2000, 500, 160, 10, 0, false, 0},
    };
    for (const Horizontal& h : horizontals) {
        int32_t offset = -99;
        EXPECT_EQ(View::ThumbDragOffset(h.content, h.client, h.x, h.left, h.width, offset), h.moves) << h.x;
        if (h.moves) {
            EXPECT_EQ(offset, h.expected) << h.x;
        }
    }
    // The distance is rounded to the nearest row, halves upwards: with rows of 20, 109 gives 5 and
    // 110 gives 6. A distance above the pane gives 0 rows, not a negative count.
    struct Divider {
        int32_t distance, row;
        bool moves;
        int32_t rows;
    };
    const Divider dividers[] = {
        {100, 20, true, 5}, {109, 20, true, 5}, {110, 20, true, 6}, {9, 20, true, 0},
        {10, 20, true, 1},  {-30, 20, true, 0}, {100, 0, false, 0}, {100, -4, false, 0},
    };
    for (const Divider& d : dividers) {
        int32_t rows = -99;
        EXPECT_EQ(View::DividerDragRows(d.distance, d.row, rows), d.moves) << d.distance << "/" << d.row;
        if (d.moves) {
            EXPECT_EQ(rows, d.rows) << d.distance << "/" << d.row;
        }
    }
    // The width is offset + x - left, held at 0 or more: 0 + 150 - 100 is 50, while 0 + 60 - 100
    // would be -40.
    EXPECT_EQ(View::ColumnBorderWidth(0, 150, 100), 50);
    EXPECT_EQ(View::ColumnBorderWidth(30, 150, 100), 80) << "the horizontal offset counts";
    EXPECT_EQ(View::ColumnBorderWidth(0, 60, 100), 0) << "never below 0";
}

// The thumbs through the window: a press on a thumb moves at once to where the pointer is, the
// moves follow it, the release ends the drag.
TEST_F(ViewPointerDragTest, ThumbDragsFollowThePointer) {
    Open();
    ASSERT_TRUE(L().hScrollVisible);
    const TreeListPane& pane = L().panes.at(0);
    const plat::Rect track = pane.trackRect;
    ASSERT_GT(track.Height(), 0);
    // The highest top line, at which the last row stands at the bottom of the pane.
    const int64_t range = L().lineCount - pane.visibleLines;
    const int32_t x = (pane.thumbRect.left + pane.thumbRect.right) / 2;
    // The list is at its top, so the thumb starts where the track does and the press is 2 pixels
    // into the track. That is the 2 in the expected line.
    Send(plat::WM_LBUTTONDOWN, {x, pane.thumbRect.top + 2});
    EXPECT_EQ(view->PointerDragKind(), 1);
    EXPECT_EQ(pane.topLine, std::llround(double(range) * 2 / track.Height())) << "the press moves at once";
    // The last two positions lie below and above the track and must stop at its ends. Each move is
    // also 50 pixels to the side, where the drag has to go on.
    for (const int32_t at : {track.Height() / 4, track.Height() / 2, track.Height() + 40, -30}) {
        Send(plat::WM_MOUSEMOVE, {x + 50, track.top + at});
        const int32_t d = std::clamp(at, 0, track.Height());
        EXPECT_EQ(L().panes.at(0).topLine, std::llround(double(range) * d / track.Height())) << at;
    }
    Send(plat::WM_LBUTTONUP, {x, track.top});
    EXPECT_EQ(view->PointerDragKind(), 0);
    // A capture kept after the release would go on sending the pointer's messages to this view.
    EXPECT_NE(plat::GetCapture(), view->GetHwnd());

    const plat::Rect hTrack = L().hTrackRect;
    const int32_t width = L().columnsWidth - L().innerRect.Width();
    ASSERT_GT(width, 0);
    const int32_t y = (L().hThumbRect.top + L().hThumbRect.bottom) / 2;
    Send(plat::WM_LBUTTONDOWN, {L().hThumbRect.left + 1, y});
    EXPECT_EQ(view->PointerDragKind(), 1);
    Send(plat::WM_MOUSEMOVE, {hTrack.left + hTrack.Width() / 2, y - 60});
    // Half the track is an integer division, so the expected value divides by the full width
    // again: in a track of 101 pixels the pointer is at 50/101, not at one half.
    EXPECT_EQ(L().hScrollPos, int32_t(std::lround(double(width) * (hTrack.Width() / 2) / hTrack.Width())));
    Send(plat::WM_MOUSEMOVE, {hTrack.right + 100, y});
    EXPECT_EQ(L().hScrollPos, width);
    Send(plat::WM_LBUTTONUP, {hTrack.right, y});
    EXPECT_EQ(view->PointerDragKind(), 0);
}

// The divider between two panes moves by whole rows, the pane below gives them; a pane dragged
// to no height goes once the drag ends.
TEST_F(ViewPointerDragTest, PaneDividerMovesByRowsAndAnEmptyPaneGoes) {
    Open(true);
    ASSERT_EQ(L().panes.size(), 2u);
    const int32_t lh = L().lineHeight;
    const int32_t total = L().panes[0].visibleLines + L().panes[1].visibleLines;
    const int32_t x = L().panes[0].rect.left + 100;
    // Distances are measured from the top of the upper pane, so a distance in rows is also the
    // number of rows it should get.
    const int32_t top = L().panes[0].rect.top;
    Send(plat::WM_LBUTTONDOWN, {x, L().panes[0].rect.bottom});
    ASSERT_EQ(view->PointerDragKind(), 2);
    struct Move {
        int32_t distance;
        int32_t rows;
    };
    // With rows of 20 pixels, 69 stays at 3 rows and 70 goes to 4. The last move goes above the
    // pane and leaves it with 0 rows, yet it stays in the layout until the release.
    for (const Move& m :
         {Move{8 * lh, 8}, Move{3 * lh + lh / 2 - 1, 3}, Move{3 * lh + lh / 2, 4}, Move{-lh, 0}}) {
        Send(plat::WM_MOUSEMOVE, {x, top + m.distance});
        EXPECT_EQ(L().panes[0].visibleLines, m.rows) << m.distance;
        EXPECT_EQ(L().panes[0].visibleLines + L().panes[1].visibleLines, total) << "the total stays";
    }
    Send(plat::WM_LBUTTONUP, {x, top});
    EXPECT_EQ(view->PointerDragKind(), 0);
    EXPECT_EQ(L().panes.size(), 1u) << "the pane without rows is removed";
    EXPECT_EQ(L().activePane, 0);
}

// A column border follows the pointer, the tracking mark stands 2 points either side of it from
// the titles to the end of the rows, and the end tells the parent that the layout changed.
TEST_F(ViewPointerDragTest, ColumnBorderDragWithTrackingMark) {
    for (const int32_t dpi : {96, 144, 192}) {
        // The manager is set up again for each scale before the view opens, so the layout is built
        // with it.
        AppearanceManager::Shutdown();
        AppearanceManager::GetInstance().Initialize(nullptr, dpi);
        Open();
        LayoutListener parent;
        ASSERT_TRUE(parent.Create(plat::GetParent(view->GetHwnd()), {0, 0, kViewSize.cx, kViewSize.cy}, u"",
                                  plat::WS_CHILD | plat::WS_VISIBLE));
        // The view is moved under the listener, since the notice goes to its parent window.
        // CloseView at the end of the round destroys the view before the listener goes out of
        // scope.
        plat::SetParent(view->GetHwnd(), parent.GetHwnd());
        ASSERT_FALSE(L().headerRect.IsEmpty());
        const int32_t column = 1;
        const int32_t left = TreeListColumnsWidth(L(), column);
        const int32_t edge = left + L().columns[column].width;
        const int32_t y = L().headerRect.top + L().headerRect.Height() / 2;
        Send(plat::WM_LBUTTONDOWN, {edge, y});
        ASSERT_EQ(view->PointerDragKind(), 3) << dpi;
        // 2 points become 2, 3 and 4 pixels at 96, 144 and 192 dpi.
        const int32_t d = plat::MulDiv(2, dpi, 96);
        for (const int32_t x : {edge + 40, edge + 5, left - 30}) {
            Send(plat::WM_MOUSEMOVE, {x, y + 80});
            EXPECT_EQ(L().columns[column].width, std::max(x - left, 0)) << dpi << " at " << x;
            // The last x lies 30 pixels left of the column: its width stops at 0 and the mark
            // stays at the column's left edge instead of following the pointer.
            const int32_t markX = std::max(x, left);
            EXPECT_EQ(view->TrackingMark(), plat::Rect(markX - d, L().headerRect.top, markX + d,
                                                       std::max(L().listRect.bottom, L().headerRect.bottom)))
                << dpi << " at " << x;
        }
        // The moves alone send no notice; the release sends exactly one for the whole drag.
        EXPECT_EQ(parent.changes, 0);
        Send(plat::WM_LBUTTONUP, {left, y});
        EXPECT_EQ(view->PointerDragKind(), 0);
        EXPECT_TRUE(view->TrackingMark().IsEmpty()) << "the mark is removed";
        EXPECT_EQ(parent.changes, 1) << "\"TreeList::LayoutChanged\" to the parent";
        CloseView();
    }
}

}  // namespace
}  // namespace vuna::test
