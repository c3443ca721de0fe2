/*
 * Checks what a tree list lays out, asks its list class for, renders and copies to the screen. The
 * list under test records each cell request, event and paint rectangle; draw logs capture strokes,
 * texts and bit copies, and snapshots give the pixels. Lists are mostly painted once with 20-pixel
 * rows and then cleared of records, so what a test sees comes from its own change. Each check
 * follows the same path: change the list, let the pending paint run, then read the records. Layout
 * fields written directly take effect only with the next layout update.
 */
#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ToolkitTestSupport.h"
#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Brush.h"
#include "platform/core/Codes.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/DrawLog.h"
#include "platform/windows/Focus.h"
#include "platform/core/Messages.h"
#include "platform/drawing/Painting.h"
#include "platform/QtBridge.h"
#include "platform/shell/ShellImageList.h"
#include "platform/core/Styles.h"
#include "toolkit/DrawingPrimitives.h"
#include "toolkit/PaintBuffer.h"
#include "toolkit/PaintSwitches.h"
#include "toolkit/ThemeColors.h"
#include "toolkit/TreeListView.h"

namespace vuna::test {
namespace {

using plat::DrawKind;
using plat::DrawRecord;
using TC = ThemeColors;

// Used for rows and header alike. With the header shown and no frame, row n of the first pane
// starts at y 20 + n * kRow, which is how the expected rectangles are written.
constexpr int32_t kRow = 20;

// A list of numbered lines that counts what the control asks of it and can record the rectangle
// of each paint.
class RowList : public CTreeListView<RowList> {
public:
    // One request for a cell. The comparison lets whole sequences be checked, order included.
    struct Call {
        int64_t line;
        int32_t column;
        friend bool operator==(const Call&, const Call&) = default;
    };
    std::vector<Call> calls;
    // Column to span. A column without an entry keeps the span the control put in the record.
    std::map<int32_t, int32_t> spans;
    // The column whose request is answered with false; -1 matches no column.
    int32_t refuseAt = -1;
    // Selected rows: a fill in a colour of their own, apart from the list background.
    bool selected = false;
    bool shellImages = false;
    // A member and not a local, because the cell record gets only its address and the control
    // reads it after GetCellInfo has returned.
    uint32_t shellImage = 0;
    // The update rectangle of each WM_PAINT. No entry after a paint call means that nothing in the
    // window was invalid.
    std::vector<plat::Rect> paintRects;
    std::vector<TreeListEvent> events;

    // Keeps a copy of every event, whatever its kind, and reports each as handled.
    bool HandleListEvent(TreeListEvent& e) {
        events.push_back(e);
        return true;
    }
    bool GetCellInfo(int64_t line, int32_t column, int32_t, TreeListCellInfo& cell) {
        // Noted before the refusal below, so a refused column still counts as asked for.
        calls.push_back({line, column});
        if (column == refuseAt) {
            return false;
        }
        m_text = u"L";
        for (const char ch : std::to_string(line)) m_text += char16_t(ch);
        cell.text = m_text.c_str();
        if (const auto it = spans.find(column); it != spans.end()) {
            cell.span = it->second;
        }
        cell.selected = selected ? 1 : 0;
        if (shellImages) {
            cell.shellImages = 1;
            cell.imageCount = 1;
            cell.images = &shellImage;
        }
        return true;
    }
    // Handles WM_PAINT of map 0 itself, because the update rectangle is known only between
    // BeginPaint and EndPaint. Everything else goes to the control unchanged.
    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override {
        if (msg == plat::WM_PAINT && mapId == 0) {
            // The control's own WM_PAINT, with the rectangle kept.
            if (!PaintBuffersValid()) {
                // Buffers freed while the list was hidden are made here, before the paint needs
                // them.
                UpdatePaintBuffers();
            }
            plat::PaintStruct ps;
            if (plat::DeviceContext* dc = plat::BeginPaint(hwnd, &ps)) {
                paintRects.push_back(ps.rcPaint);
                Paint(*dc, ps.rcPaint);
            }
            plat::EndPaint(hwnd, &ps);
            result = 0;
            return true;
        }
        return CTreeListView::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }

    using TreeListControlCore::InvertSizingBar;
    using TreeListControlCore::m_backgroundBrush;
    using TreeListControlCore::m_borderStyle;
    using TreeListControlCore::m_bufferCount;
    using TreeListControlCore::m_focusHeader;
    using TreeListControlCore::m_layout;
    using TreeListControlCore::m_lineBuffers;
    using TreeListControlCore::m_memDC;
    using TreeListControlCore::m_rowItems;
    using TreeListControlCore::m_scrollMarkers;
    using TreeListControlCore::m_sizingBarRect;
    using TreeListControlCore::m_splitterDrag;
    using TreeListControlCore::m_systemImageList;
    using TreeListControlCore::PaintScrollMarkers;
    using TreeListControlCore::RemoveEmptyPanes;
    using TreeListControlCore::UpdateMarkerPositions;

private:
    std::u16string m_text;
};

// Geometry in these tests is small enough to work out by hand. Scroll bars are 16 pixels thick at
// the normal scale, so a window 300 wide has 284 left beside a vertical bar.
class TreeListPaintingTest : public AppearanceWindowTest {
protected:
    // The switches are global and one test changes them, so they go back to true for the tests
    // that follow.
    void TearDown() override {
        SetPaintSwitches(true, true);
        AppearanceWindowTest::TearDown();
    }

    // A list of w x h at the host's origin with rows and header of 20 pixels, the given column
    // widths (INT_MAX: stretch) and lines; painted once, its calls and paints forgotten.
    void Make(RowList& list, int32_t w, int32_t h, const std::vector<int32_t>& widths, int64_t lines,
              uint32_t style = 0) {
        ASSERT_TRUE(list.Create(Host(), {0, 0, w, h}, u"", style));
        list.m_layout.lineHeight = kRow;
        list.m_layout.headerHeight = kRow;
        // Column ids count up from 100 and so cannot be mistaken for column indexes.
        int32_t id = 100;
        for (const int32_t width : widths) {
            list.AddColumn(u"Col", width, id++, 0, -1, -1, 0);
        }
        list.SetLineCount(lines);
        list.UpdateLayout(-1, false);
        // The first paint fills the row buffers. Without it, each test would see every row
        // requested again, on top of what its own change caused.
        Paint(list);
        list.calls.clear();
        list.paintRects.clear();
        list.events.clear();
    }
    plat::Hwnd Host() const { return ActiveWindowTest::Host(); }

    // Runs only what is already pending: it invalidates nothing itself, so a change that marks no
    // area leads to no paint.
    static void Paint(RowList& list) {
        plat::UpdateWindow(list.GetHwnd());
        plat::test::Drain();
    }
    // The row copies a paint made into the window: bit blocks inside the pane rows.
    static std::vector<plat::Rect> RowCopies(const RowList& list, const plat::DrawLog& log) {
        std::vector<plat::Rect> out;
        for (const DrawRecord& r : log.OfKind(DrawKind::BitBlt)) {
            for (const TreeListPane& p : list.m_layout.panes) {
                // A copy counts when it lies wholly inside a pane and is no higher than a row,
                // which leaves out the header, the scroll bars and larger blocks.
                if (plat::Rect::Intersect(r.rect, p.rect) == r.rect && r.rect.Height() <= kRow) {
                    out.push_back(r.rect);
                    break;
                }
            }
        }
        return out;
    }
    // Converts Qt's 0xAARRGGBB to the platform's 0x00BBGGRR by moving each channel: a pure red
    // pixel 0xFFF00000 becomes 0x0000F0. A new snapshot is taken for each call.
    static plat::ColorRef Pixel(const RowList& list, int32_t x, int32_t y) {
        const QImage image = plat::test::Snapshot(list.GetHwnd());
        const QRgb c = image.pixel(x, y);
        return plat::ColorRef(qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16));
    }
    // Looked up at the time of the call, so a theme colour changed during a test is seen.
    static plat::ColorRef Theme(int32_t entry) {
        return Manager().GetThemeColors()[size_t(entry)].GetColor();
    }
};

TEST_F(TreeListPaintingTest, ScrollBarsAndPanesFollowTheContentAndTheColumns) {
    // 300 x 220 with a 20-pixel header: a row area of 300 x 200, scroll bars 16 thick.
    struct Case {
        const char* name;
        int64_t lines;
        std::vector<int32_t> widths;
        int32_t panes;
        bool vertical, horizontal;
    };
    // One bar can force the other. Ten lines need all 200 pixels, so a horizontal bar for the
    // 400-pixel column leaves 184 and calls for the vertical one. In the next case a vertical bar
    // leaves 284, too few for 290. Two panes have the vertical bar even with one line, and a
    // stretch column rules out the horizontal bar.
    const Case cases[] = {
        {"exactly as high as the area", 10, {100}, 1, false, false},
        {"one line more", 11, {100}, 1, true, false},
        {"two panes, one line", 1, {100}, 2, true, false},
        {"fits only without the horizontal bar", 10, {400}, 1, true, true},
        {"columns fit only without the vertical bar", 11, {290}, 1, true, true},
        {"columns exactly as wide", 5, {300}, 1, false, false},
        {"stretch column", 1000, {INT_MAX, 500}, 1, true, false},
    };
    for (const Case& c : cases) {
        RowList list;
        Make(list, 300, 220, c.widths, c.lines);
        if (c.panes == 2) {
            // A split: a second pane record below a first of 3 rows.
            TreeListPane second;
            list.m_layout.panes[0].visibleLines = 3;
            list.m_layout.panes.push_back(second);
            list.UpdateLayout(-1, false);
        }
        const TreeListLayout& l = list.m_layout;
        EXPECT_EQ(l.vScrollVisible, c.vertical) << c.name;
        EXPECT_EQ(l.hScrollVisible, c.horizontal) << c.name;
        ASSERT_EQ(int32_t(l.panes.size()), c.panes) << c.name;
        for (const TreeListPane& p : l.panes) {
            // No pane scrolls past the last line. The maximum covers short lists: 5 lines in a
            // pane of 10 rows give 0 + 10, which must not be held against 5.
            EXPECT_LE(p.topLine + p.visibleLines, std::max<int64_t>(l.lineCount, p.visibleLines)) << c.name;
            EXPECT_EQ(p.clipRect, p.rect) << c.name;
        }
        if (c.panes == 2) {
            EXPECT_EQ(l.panes[0].rect.Height(), 3 * kRow) << c.name;
            // The 4 pixels between the panes are the divider.
            EXPECT_EQ(l.panes[1].rect.top, l.panes[0].rect.bottom + 4) << c.name;
            EXPECT_EQ(l.panes[1].rect.bottom, l.innerRect.bottom) << c.name;
        }
        // A buffer for each row that fits and one for a row shown in part: 200 / 20 + 1 = 11 where
        // there is no horizontal bar.
        const uint64_t rows = uint64_t(l.innerRect.Height() / kRow + 1);
        EXPECT_EQ(list.m_bufferCount, rows) << c.name;
    }

    // A stretch column forces the offset to 0; 500-pixel columns in 300 with a vertical bar stop at 200.
    RowList stretch;
    Make(stretch, 300, 220, {INT_MAX}, 1000);
    // Written past the setter, so that the layout update itself has to correct it.
    stretch.m_layout.hScrollPos = 50;
    stretch.UpdateLayout(-1, false);
    EXPECT_EQ(stretch.m_layout.hScrollPos, 0);
    EXPECT_EQ(stretch.m_layout.columnsWidth, 300 - 16);

    RowList wide;
    Make(wide, 300, 220, {500}, 1000);
    wide.SetHorizontalOffset(1000);
    wide.UpdateLayout(-1, false);
    EXPECT_TRUE(wide.m_layout.vScrollVisible);
    // 500 - 300: the limit comes from the full window width, and the 16 pixels of the vertical bar
    // do not enter into it.
    EXPECT_EQ(wide.m_layout.hScrollPos, 200);
}

TEST_F(TreeListPaintingTest, ALayoutRepaintsOnlyWhatItChanged) {
    // The rectangle of the next paint after each change (rows from y 20), while no bar flips.
    RowList list;
    // 300 pixels below the header hold 15 rows, so neither 10 nor 12 lines bring up a scroll bar,
    // which would widen the painted area.
    Make(list, 300, 320, {100}, 10);
    list.SetLineCount(12);
    Paint(list);
    ASSERT_EQ(list.paintRects.size(), 1u);
    EXPECT_FALSE(list.m_layout.vScrollVisible);
    // From row 10 up to the end of row 12, that is y 220 to 280: the two new lines and one row
    // more.
    EXPECT_EQ(list.paintRects[0], (plat::Rect{0, 20 + 10 * kRow, 300, 20 + 13 * kRow}));

    // 8 whole rows, top line 0: from the row of line 5 to the pane's bottom.
    RowList shrink;
    Make(shrink, 300, 180, {100}, 7);
    shrink.SetLineCount(5);
    Paint(shrink);
    ASSERT_EQ(shrink.paintRects.size(), 1u);
    EXPECT_EQ(shrink.paintRects[0], (plat::Rect{0, 20 + 5 * kRow, 300, 180}));

    // Hiding the header moves the rows up: the whole window.
    RowList header;
    Make(header, 300, 220, {100}, 7);
    header.m_layout.headerVisible = false;
    header.UpdateLayout(-1, false);
    Paint(header);
    ASSERT_EQ(header.paintRects.size(), 1u);
    EXPECT_EQ(header.paintRects[0], (plat::Rect{0, 0, 300, 220}));
    EXPECT_EQ(header.m_layout.panes[0].rect.top, 0);
}

TEST_F(TreeListPaintingTest, FollowingTheEndAndLineRectangles) {
    RowList list;
    Make(list, 300, 220, {100}, 100);
    // Far past the end; with 10 whole rows the top line stops at 100 - 10 = 90.
    list.SetTopLine(1000, -1);
    const int64_t top = list.m_layout.panes[0].topLine;
    EXPECT_EQ(top, 100 - 10);
    // A smaller window keeps the last line in view.
    plat::SetWindowPos(list.GetHwnd(), {}, 0, 0, 300, 120, plat::SWP_NOZORDER | plat::SWP_NOMOVE);
    plat::test::Drain();
    const TreeListPane& p = list.m_layout.panes[0];
    // 120 less the header leaves 100 pixels, 5 rows, so the top line has to move from 90 to 95 to
    // keep the end in view.
    EXPECT_EQ(p.visibleLines, 5);
    EXPECT_EQ(p.topLine + p.visibleLines, 100);

    // A pane number past the last is the last; -1 the active one; lines above the top give
    // rectangles above the pane, in 64 bits.
    TreeListPane second;
    list.m_layout.panes[0].visibleLines = 2;
    // The vector may move its elements here, so the reference p taken above must not be used any
    // more.
    list.m_layout.panes.push_back(second);
    list.UpdateLayout(-1, false);
    ASSERT_EQ(list.m_layout.panes.size(), 2u);
    list.m_layout.activePane = 1;
    const TreeListPane& last = list.m_layout.panes[1];
    // Pane 7 does not exist and stands for the last one. One line after the top line is the second
    // row, hence one row height below the pane's top.
    const plat::Rect r = list.GetLineRect(last.topLine + 1, 7);
    EXPECT_EQ(
        r, (plat::Rect{0, last.rect.top + kRow, list.m_layout.innerRect.Width(), last.rect.top + 2 * kRow}));
    // Pane 1 was made active, so -1 leads to the same rectangle.
    EXPECT_EQ(list.GetLineRect(last.topLine + 1, -1), r);
    EXPECT_EQ(list.GetLineRect(list.m_layout.panes[0].topLine - 1, 0).top,
              list.m_layout.panes[0].rect.top - kRow);
}

TEST_F(TreeListPaintingTest, APaneWithoutAWholeRowGoesOnceNoDividerIsDragged) {
    // A first pane of 9 rows leaves the second 200 - 180 - 4 = 16 pixels: less than a row.
    for (const bool dragging : {false, true}) {
        RowList list;
        Make(list, 300, 220, {100}, 1000);
        // Holds the index of the divider being dragged, or -1 for none; 0 is the one between the
        // first two panes.
        list.m_splitterDrag = dragging ? 0 : -1;
        TreeListPane second;
        list.m_layout.panes[0].visibleLines = 9;
        list.m_layout.panes.push_back(second);
        // The pane about to go is the active one, so the index has to be brought back into range
        // along with its removal.
        list.m_layout.activePane = 1;
        list.UpdateLayout(-1, false);
        auto& panes = list.m_layout.panes;
        // During a drag the pane stays, with no whole row; otherwise the layout update takes it
        // out and the remaining pane reaches down to the bottom.
        ASSERT_EQ(panes.size(), dragging ? 2u : 1u) << dragging;
        EXPECT_LT(list.m_layout.activePane, int32_t(panes.size())) << dragging;
        EXPECT_EQ(panes.back().rect.bottom, list.m_layout.innerRect.bottom) << dragging;
        if (dragging) {
            // After the drag: a pane of no height goes, the others take its place.
            EXPECT_EQ(panes[1].visibleLines, 0);
            panes[1].visibleLines = 0;
            list.m_splitterDrag = -1;
            // 10 rows of 20 fill the 200-pixel area, so nothing is left for the second pane and
            // the update removes it now that the drag is over.
            panes[0].visibleLines = 10;
            list.UpdateLayout(-1, false);
            EXPECT_EQ(panes.size(), 1u);
            // Only one pane is left by now, and a further call must keep it.
            list.RemoveEmptyPanes();
            EXPECT_EQ(panes.size(), 1u);
            EXPECT_EQ(list.m_layout.activePane, 0);
        }
    }
}

TEST_F(TreeListPaintingTest, LineRectanglesBeyondTwoToTheThirtyFirstLines) {
    RowList list;
    Make(list, 300, 220, {100}, int64_t(5) << 32);
    list.SetTopLine(int64_t(3) << 32, -1);
    const int64_t top = list.m_layout.panes[0].topLine;
    ASSERT_EQ(top, int64_t(3) << 32);
    EXPECT_EQ(list.GetLineRect(top + 2, 0).top, 20 + 2 * kRow);
    // A line 2^32 + 2 below: far below the pane, not at the third row.
    EXPECT_GT(list.GetLineRect(top + (int64_t(1) << 32) + 2, 0).top, 100000);
}

TEST_F(TreeListPaintingTest, HidingFreesTheBuffersAndTheNextPaintMakesThemAgain) {
    RowList list;
    Make(list, 300, 220, {100}, 1000);
    ASSERT_GT(list.m_bufferCount, 0u);
    plat::ShowWindow(list.GetHwnd(), plat::SW_HIDE);
    plat::test::Drain();
    // Hiding drops the buffers through the messages it causes, so the queue has to run before the
    // count is read.
    EXPECT_EQ(list.m_bufferCount, 0u);
    EXPECT_TRUE(list.m_lineBuffers.empty());
    plat::ShowWindow(list.GetHwnd(), plat::SW_SHOW);
    list.calls.clear();
    list.InvalidateAll();
    Paint(list);
    EXPECT_EQ(list.m_bufferCount, uint64_t(list.m_layout.innerRect.Height() / kRow + 1));
    // With a single column, one request per row shown, the partly visible one included.
    EXPECT_EQ(list.calls.size(), size_t(list.m_layout.panes[0].visibleLinesPartial));

    // A line scrolled out of view keeps its buffer until reused; invalidating it dirties only that.
    list.SetTopLine(1, -1);
    Paint(list);
    ASSERT_TRUE(list.m_lineBuffers.count(0));
    list.paintRects.clear();
    list.InvalidateLine(0, -1);
    EXPECT_FALSE(list.m_lineBuffers[0]->dirtyRect.IsEmpty());
    Paint(list);
    // The buffer is marked dirty, but the line is off the screen, so no part of the window becomes
    // invalid.
    EXPECT_TRUE(list.paintRects.empty());
}

TEST_F(TreeListPaintingTest, TopLineIsClampedAndReportedOnce) {
    struct Case {
        int64_t line;
        int64_t want;
    };
    RowList list;
    Make(list, 300, 220, {100}, 50);
    for (const Case c : {Case{-5, 0}, Case{20, 20}, Case{20, 20}, Case{1000, 40}, Case{0, 0}}) {
        list.events.clear();
        const int64_t before = list.m_layout.panes[0].topLine;
        list.SetTopLine(c.line, -1);
        EXPECT_EQ(list.m_layout.panes[0].topLine, c.want) << c.line;
        const size_t raised =
            size_t(std::count_if(list.events.begin(), list.events.end(), [](const TreeListEvent& e) {
                return e.kind == TreeListEventKind::TopLineChanged;
            }));
        EXPECT_EQ(raised, before == c.want ? 0u : 1u) << c.line;
        if (raised) {
            // back() has to be the scroll event itself, so no other event may follow it.
            EXPECT_EQ(list.events.back().line, c.want);
            EXPECT_EQ(list.events.back().pane, 0);
            EXPECT_FALSE(list.events.back().tracking);
            EXPECT_FALSE(list.events.back().tracking2);
        }
    }
    // Fewer lines than fit: always line 0. EnsureLineVisible scrolls the least amount.
    list.EnsureLineVisible(30, -1);
    EXPECT_EQ(list.m_layout.panes[0].topLine, 21);
    list.EnsureLineVisible(25, 0);
    EXPECT_EQ(list.m_layout.panes[0].topLine, 21);
    list.EnsureLineVisible(3, 9);
    // A line above the view becomes the top line; pane 9 does not exist and stands for the last
    // one, here the only one.
    EXPECT_EQ(list.m_layout.panes[0].topLine, 3);
    RowList few;
    Make(few, 300, 220, {100}, 4);
    few.SetTopLine(3, -1);
    EXPECT_EQ(few.m_layout.panes[0].topLine, 0);
}

TEST_F(TreeListPaintingTest, VirtualRowsCostTheVisibleRowsOnly) {
    // Two sizes a hundred times apart must give the same counts, so the work cannot depend on the
    // number of lines.
    for (const int64_t lines : {int64_t(1000000), int64_t(100000000)}) {
        // 600 x 410: a 390-pixel row area, 19 whole rows and a partial one.
        RowList list;
        ASSERT_TRUE(list.Create(Host(), {0, 0, 600, 410}));
        list.m_layout.lineHeight = kRow;
        list.m_layout.headerHeight = kRow;
        for (int32_t i = 0; i < 3; ++i) list.AddColumn(u"Col", 100, 100 + i, 0, -1, -1, 0);
        list.SetLineCount(lines);
        plat::test::Drain();
        list.calls.clear();
        list.InvalidateAll();
        Paint(list);
        const TreeListPane& p = list.m_layout.panes[0];
        ASSERT_EQ(p.visibleLines, 19);
        ASSERT_EQ(p.visibleLinesPartial, 20);
        // The bound is 21 rows of 3 cells, one row more than are shown.
        EXPECT_LE(list.calls.size(), size_t(p.visibleLinesPartial + 1) * 3) << lines;
        EXPECT_EQ(list.m_bufferCount, uint64_t(p.visibleLines + 1)) << lines;
        EXPECT_LE(list.m_lineBuffers.size(), size_t(p.visibleLines + 1)) << lines;

        // One line down: one row rendered, one copy per visible row.
        plat::DrawLog log;
        // The window gets only the address of the log, a local here, so it is taken off again
        // after the paint and before the records are read.
        plat::SetWindowDrawLog(list.GetHwnd(), &log);
        list.calls.clear();
        list.SetTopLine(p.topLine + 1, -1);
        Paint(list);
        plat::SetWindowDrawLog(list.GetHwnd(), nullptr);
        EXPECT_EQ(list.calls, (std::vector<RowList::Call>{{20, 0}, {20, 1}, {20, 2}})) << lines;
        // Each visible row is copied to the window again, although only one was rendered.
        EXPECT_EQ(RowCopies(list, log).size(), size_t(p.visibleLinesPartial)) << lines;
        EXPECT_EQ(list.m_bufferCount, uint64_t(p.visibleLines + 1)) << lines;

        // Past the end: the last line in the last whole row.
        list.calls.clear();
        list.SetTopLine(lines, -1);
        log.Clear();
        plat::SetWindowDrawLog(list.GetHwnd(), &log);
        Paint(list);
        plat::SetWindowDrawLog(list.GetHwnd(), nullptr);
        EXPECT_EQ(p.topLine, lines - 19) << lines;
        ASSERT_TRUE(list.m_lineBuffers.count(lines - 1)) << lines;
        // The 19th whole row, y 380 to 400; its right edge is 600 less the 16 of the scroll bar.
        const plat::Rect lastRow{0, 20 + 18 * kRow, 584, 20 + 19 * kRow};
        const auto copies = RowCopies(list, log);
        EXPECT_NE(std::find(copies.begin(), copies.end(), lastRow), copies.end()) << lines;
        EXPECT_EQ(list.GetLineRect(lines - 1, 0).top, lastRow.top) << lines;
        EXPECT_NE(std::find(list.calls.begin(), list.calls.end(), RowList::Call{lines - 1, 0}),
                  list.calls.end());
        EXPECT_LE(list.m_lineBuffers.size(), size_t(p.visibleLines + 1)) << lines;

        // Growth: a following pane keeps the end, another stays.
        TreeListPane second;
        list.m_layout.panes[0].visibleLines = 5;
        // From here on p may point to freed memory, as the vector can move; the checks below take
        // new references.
        list.m_layout.panes.push_back(second);
        list.UpdateLayout(-1, false);
        ASSERT_EQ(list.m_layout.panes.size(), 2u);
        list.m_layout.panes[0].followEnd = true;
        list.SetTopLine(lines, 0);
        list.SetTopLine(10, 1);
        list.SetLineCount(lines + 100);
        const TreeListPane& a = list.m_layout.panes[0];
        EXPECT_EQ(a.topLine + a.visibleLines, lines + 100) << lines;
        EXPECT_EQ(list.m_layout.panes[1].topLine, 10) << lines;
    }
}

TEST_F(TreeListPaintingTest, HorizontalScrollAndInvalidateAllRenderEveryRowOnceAndPanesShareBuffers) {
    RowList list;
    Make(list, 300, 220, {200, 200, 200}, 1000);
    const int32_t rows = list.m_layout.panes[0].visibleLinesPartial;
    // A sideways scroll leaves the set of shown lines unchanged but must render each row again,
    // just as InvalidateAll does.
    for (const bool horizontal : {true, false}) {
        list.calls.clear();
        if (horizontal) {
            list.SetHorizontalOffset(50);
        } else {
            list.InvalidateAll();
        }
        Paint(list);
        std::map<int64_t, int32_t> perLine;
        // Adds 1 for a request of column 0 only, so the sum is the number of times the row was
        // rendered, however many columns it has. A row asked for without column 0 would still get
        // an entry, with 0, and fail.
        for (const RowList::Call& c : list.calls) perLine[c.line] += c.column == 0;
        EXPECT_EQ(int32_t(perLine.size()), rows) << horizontal;
        for (const auto& [line, n] : perLine) EXPECT_EQ(n, 1) << line;
    }

    // Two panes from line 0: one buffer for line 0, rendered once.
    RowList two;
    Make(two, 300, 220, {100}, 1000);
    TreeListPane second;
    two.m_layout.panes[0].visibleLines = 3;
    two.m_layout.panes.push_back(second);
    two.UpdateLayout(-1, false);
    two.InvalidateAll();
    two.calls.clear();
    Paint(two);
    EXPECT_EQ(std::count(two.calls.begin(), two.calls.end(), RowList::Call{0, 0}), 1);
    EXPECT_EQ(two.m_lineBuffers.count(0), 1u);
}

TEST_F(TreeListPaintingTest, TheFillerBelowTheLastLineAndNoRowOverTheHorizontalBar) {
    // 10 lines of 20 in a 300-pixel pane: filler from pane top + 200 to the clip bottom.
    for (const bool ownBrush : {false, true}) {
        RowList list;
        // Selected rows are filled with barBackShade, which makes the edge between the last row
        // and the filler visible in the pixels.
        list.selected = true;
        Make(list, 200, 320, {100}, 10);
        if (ownBrush) {
            // A brush of the list's own takes the place of the theme's window background in the
            // filler.
            list.m_backgroundBrush = {0x0000C0, plat::CreateSolidBrush(0x0000C0), {}};
        }
        list.InvalidateAll();
        Paint(list);
        const plat::ColorRef filler = ownBrush ? 0x0000C0 : Theme(TC::windowBack);
        // If the two colours were the same, the pixels could not tell a row from the filler.
        ASSERT_NE(Theme(TC::barBackShade), Theme(TC::windowBack));
        EXPECT_EQ(Pixel(list, 5, 20 + 199), Theme(TC::barBackShade)) << ownBrush;
        EXPECT_EQ(Pixel(list, 5, 20 + 200), filler) << ownBrush;
        EXPECT_EQ(Pixel(list, 50, 319), filler) << ownBrush;
    }

    RowList wide;
    wide.selected = true;
    Make(wide, 300, 220, {800}, 1000);
    ASSERT_TRUE(wide.m_layout.hScrollVisible);
    plat::DrawLog log;
    plat::SetWindowDrawLog(wide.GetHwnd(), &log);
    wide.InvalidateAll();
    Paint(wide);
    plat::SetWindowDrawLog(wide.GetHwnd(), nullptr);
    const auto copies = RowCopies(wide, log);
    ASSERT_FALSE(copies.empty());
    // 220 less header and bar leaves 184 pixels, 9 rows and 4 pixels of a tenth; the copy of that
    // tenth row has to be cut at the bar.
    for (const plat::Rect& r : copies) EXPECT_LE(r.bottom, wide.m_layout.hScrollRect.top);
    // Two pixels into the bar there must be no row colour, which a copy of full height would have
    // left.
    EXPECT_NE(Pixel(wide, 100, wide.m_layout.hScrollRect.top + 2), Theme(TC::barBackShade));
}

TEST_F(TreeListPaintingTest, TheHeaderScrollsWithTheRowsAndShowsItsSortColumn) {
    RowList list;
    Make(list, 300, 220, {150, 150, 150}, 100);
    const int32_t inset = list.m_layout.cellInset;
    const plat::ColorRef line = Theme(TC::scrollArrow);
    const plat::ColorRef back = Theme(TC::panelBack);
    ASSERT_NE(line, back);
    // Dividers at x + w - 2 and x + w - 1 from inset / 2 to H - inset / 2 (excluded).
    for (const int32_t x : {148, 149}) {
        EXPECT_EQ(Pixel(list, x, inset / 2), line) << x;
        EXPECT_EQ(Pixel(list, x, kRow - inset / 2 - 1), line) << x;
        EXPECT_EQ(Pixel(list, x, kRow - inset / 2), back) << x;
        EXPECT_EQ(Pixel(list, x, inset / 2 - 1), back) << x;
    }
    EXPECT_EQ(Pixel(list, 147, 10), back);
    EXPECT_EQ(Pixel(list, 100, kRow - 1), line);
    // Scrolled by 120 the divider at 148 shows at 28.
    list.SetHorizontalOffset(120);
    Paint(list);
    EXPECT_EQ(Pixel(list, 28, 10), line);
    // 27 on the screen is 147 in the columns, the pixel left of the divider.
    EXPECT_EQ(Pixel(list, 27, 10), back);

    // The sort triangle of -2: in the second column, pointing up, the title one inset further.
    for (const int32_t sort : {0, -2, 2}) {
        // 0 means no sorting. Otherwise the number is the column counted from 1 and the sign the
        // direction, so -2 and 2 both mean the second column.
        list.m_layout.sortColumn = sort;
        plat::DrawLog log;
        // The header is drawn in the memory context first and then copied, so its single strokes
        // show up in this log and not in the window's.
        list.m_memDC->SetDrawLog(&log);
        list.InvalidateAll();
        Paint(list);
        list.m_memDC->SetDrawLog(nullptr);
        std::vector<DrawRecord> texts = log.OfKind(DrawKind::DrawText);
        std::vector<DrawRecord> title;
        // Row texts are drawn through the same context, so the three column titles are picked out
        // by their text.
        std::copy_if(texts.begin(), texts.end(), std::back_inserter(title),
                     [](const DrawRecord& r) { return r.text == u"Col"; });
        ASSERT_EQ(title.size(), 3u) << sort;
        // The list is still scrolled by 120, yet the log holds column coordinates: the title
        // starts from 150 and not from 30.
        EXPECT_EQ(title[1].rect.left, 150 + (sort ? 2 : 1) * inset) << sort;
        EXPECT_EQ(title[0].rect.left, inset) << sort;
        std::vector<DrawRecord> strokes;
        for (const DrawRecord& r : log.OfKind(DrawKind::Line)) {
            // Level strokes in the colour of the triangle, inside the second column; that leaves
            // out the dividers and the header's bottom line.
            if (r.color == Theme(TC::menuText) && r.rect.top == r.rect.bottom && r.rect.left >= 150 &&
                r.rect.right < 300) {
                strokes.push_back(r);
            }
        }
        if (sort == 0) {
            EXPECT_TRUE(strokes.empty());
            continue;
        }
        ASSERT_GE(strokes.size(), 2u) << sort;
        EXPECT_EQ(strokes[0].rect.left, 150 + inset / 2) << sort;
        // The longest stroke first: at the bottom when pointing up.
        EXPECT_EQ(strokes[0].rect.top > strokes[1].rect.top, sort < 0) << sort;
    }

    // Narrower than the window: background and the bottom line right of the columns.
    RowList narrow;
    // The column ends at 100, so x 250 lies in the empty part of the header.
    Make(narrow, 300, 220, {100}, 5);
    EXPECT_EQ(Pixel(narrow, 250, 10), back);
    EXPECT_EQ(Pixel(narrow, 250, kRow - 1), line);
}

// A column as wide as a very long line: a paint fills, strokes and copies only the header part
// that is in view, wherever the list is scrolled to.
TEST_F(TreeListPaintingTest, AVeryWideHeaderPaintsOnlyWhatIsInView) {
    RowList list;
    Make(list, 300, 220, {100, 400000}, 5);
    const plat::ColorRef line = Theme(TC::scrollArrow);
    // Once at the left edge and once deep inside the second column, where neither end of it is in
    // view.
    for (const int32_t offset : {0, 150000}) {
        list.SetHorizontalOffset(offset);
        plat::DrawLog header;
        plat::DrawLog window;
        // Fills and strokes are made in the memory context, the final copies in the window, so
        // each has a log of its own.
        list.m_memDC->SetDrawLog(&header);
        plat::SetWindowDrawLog(list.GetHwnd(), &window);
        list.InvalidateAll();
        Paint(list);
        list.m_memDC->SetDrawLog(nullptr);
        plat::SetWindowDrawLog(list.GetHwnd(), nullptr);
        for (const DrawKind kind : {DrawKind::FillRect, DrawKind::Line}) {
            for (const DrawRecord& r : header.OfKind(kind)) {
                EXPECT_LE(r.rect.Width(), 300) << offset;
            }
        }
        for (const DrawRecord& r : window.OfKind(DrawKind::BitBlt)) {
            EXPECT_LE(r.rect.Width(), 300) << offset;
        }
        // Divider and bottom line still where they belong.
        EXPECT_EQ(Pixel(list, 150, kRow - 1), line) << offset;
        if (offset == 0) {
            // The first column ends at 100, which puts its divider at 98 and 99. It is in view
            // only while the list is not scrolled.
            EXPECT_EQ(Pixel(list, 98, 10), line);
        }
    }
}

TEST_F(TreeListPaintingTest, TheHeaderShowsTheFocusOnlyWhileTheListHasIt) {
    const plat::ColorRef focused = Theme(TC::panelFocusedBack);
    const plat::ColorRef normal = Theme(TC::panelBack);
    // With equal colours the pixels could not show the focus, so one entry is changed: the
    // exclusive or flips two bits in each channel, which always gives a different colour.
    if (focused == normal) {
        Manager().GetThemeColors()[TC::panelFocusedBack].SetColor(normal ^ 0x303030);
    }
    RowList list;
    Make(list, 300, 220, {100}, 5);
    list.m_focusHeader = true;
    // Nothing is invalidated by hand here or below; the change of focus has to mark the header for
    // painting.
    plat::SetFocus(list.GetHwnd());
    Paint(list);
    EXPECT_EQ(Pixel(list, 250, 10), Theme(TC::panelFocusedBack));
    plat::SetFocus(Host());
    Paint(list);
    EXPECT_EQ(Pixel(list, 250, 10), normal);
}

TEST_F(TreeListPaintingTest, TheFrameTakesTheColourOfTheBorderStyle) {
    struct Case {
        int32_t style;
        int32_t entry;
    };
    // 0 and 7 both give the normal frame colour: 7 has no colour of its own and falls back to it.
    const Case cases[] = {{0, TC::frameLine},  {1, TC::borderRed},       {2, TC::borderGreen},
                          {3, TC::borderBlue}, {4, TC::borderSoftGreen}, {7, TC::frameLine}};
    for (const Case& c : cases) {
        RowList list;
        Make(list, 300, 220, {100}, 5, plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER);
        list.m_borderStyle = c.style;
        list.InvalidateAll();
        Paint(list);
        // A pixel on the left edge and the bottom right corner. The frame is one pixel thick, so
        // the inner area starts at x 1.
        EXPECT_EQ(Pixel(list, 0, 100), Theme(c.entry)) << c.style;
        EXPECT_EQ(Pixel(list, 299, 219), Theme(c.entry)) << c.style;
        EXPECT_EQ(list.m_layout.innerRect.left, 1) << c.style;
    }
}

TEST_F(TreeListPaintingTest, ArrowsAreNarrowedByTheThicknessBeyondTheButton) {
    struct Case {
        int32_t scale;
        int32_t inset;
    };
    // The scale is in tenths: 14 gives 16 * 14 / 10 = 22 pixels in whole numbers, and the arrow is
    // then drawn one pixel narrower on each side.
    for (const Case c : {Case{10, 0}, Case{14, 1}}) {
        RowList list;
        Make(list, 300, 220, {100}, 1000);
        list.m_layout.scrollBarScale = c.scale;
        list.UpdateLayout(-1, false);
        plat::DrawLog log;
        list.m_memDC->SetDrawLog(&log);
        list.InvalidateAll();
        Paint(list);
        list.m_memDC->SetDrawLog(nullptr);
        const TreeListLayout& l = list.m_layout;
        const TreeListPane& p = l.panes[0];
        // The same arrow drawn by itself into the narrowed button, in the strip's coordinates.
        plat::Rect up = p.upButtonRect;
        // The button is in window coordinates, while the strip is drawn from its own origin in
        // memory.
        up.Offset(-l.vScrollRect.left, -l.vScrollRect.top);
        up.left += c.inset;
        up.right -= c.inset;
        plat::HBitmap bitmap = plat::CreateBitmap(100, 100, 1, 32, nullptr);
        plat::DeviceContext* dc = plat::CreateCompatibleDC(nullptr);
        dc->SelectObject(bitmap);
        plat::DrawLog want;
        dc->SetDrawLog(&want);
        DrawDirectionArrow(*dc, up, eArrowUp, false);
        dc->SetDrawLog(nullptr);
        // The context goes first, because a bitmap must not be deleted while it is selected into
        // one.
        plat::DeleteDC(dc);
        plat::DeleteObject(bitmap);
        const std::vector<DrawRecord> expected = want.OfKind(DrawKind::Line);
        // std::search finds an empty sequence at once, so without this check the comparison could
        // pass with nothing drawn.
        ASSERT_FALSE(expected.empty());
        std::vector<DrawRecord> lines = log.OfKind(DrawKind::Line);
        // Looks for the arrow's strokes one after another inside the whole paint and compares
        // places only, not colours.
        const auto at =
            std::search(lines.begin(), lines.end(), expected.begin(), expected.end(),
                        [](const DrawRecord& a, const DrawRecord& b) { return a.rect == b.rect; });
        EXPECT_NE(at, lines.end()) << c.scale;
        EXPECT_EQ(l.vScrollRect.Width(), 16 * c.scale / 10) << c.scale;
    }
}

// Markers ------------------------------------------------------------------------------------------

std::vector<DrawRecord> MarksOf(const plat::DrawLog& log, plat::ColorRef colour) {
    std::vector<DrawRecord> out;
    for (const DrawRecord& r : log.OfKind(DrawKind::Line)) {
        // Colour is all that tells a mark from other strokes, so a test has to give its markers
        // one that no other line has.
        if (r.color == colour) out.push_back(r);
    }
    return out;
}

TEST_F(TreeListPaintingTest, MarkerKindsShareTheTrackInLanes) {
    RowList list;
    Make(list, 300, 220, {100}, 1000);
    const plat::ColorRef colours[] = {0x0000F0, 0x00F000, 0xF00000};
    for (int32_t i = 0; i < 3; ++i) {
        ScrollMarkerKind kind;
        kind.colour = colours[i];
        kind.ranges = {{100 + i, 100 + i}, {900, 900}};
        list.m_scrollMarkers.push_back(kind);
    }
    plat::DrawLog log;
    list.m_memDC->SetDrawLog(&log);
    list.InvalidateAll();
    Paint(list);
    list.m_memDC->SetDrawLog(nullptr);
    const TreeListLayout& l = list.m_layout;
    ASSERT_EQ(l.panes[0].trackRect.Width(), 16);
    const int32_t trackLeft = l.panes[0].trackRect.left - l.vScrollRect.left;
    // In a track 16 wide each kind gets a lane of 3 pixels, side by side from x 3 to 12.
    const int32_t lefts[] = {3, 6, 9};
    const int32_t rights[] = {6, 9, 12};
    for (int32_t i = 0; i < 3; ++i) {
        const auto marks = MarksOf(log, colours[i]);
        ASSERT_FALSE(marks.empty()) << i;
        for (const DrawRecord& m : marks) {
            EXPECT_EQ(m.rect.left - trackLeft, lefts[i]) << i;
            EXPECT_EQ(m.rect.right - trackLeft, rights[i]) << i;
        }
    }
    // The thumb gets its double frame while markers exist.
    EXPECT_EQ(l.panes[0].markerPositions.size(), 3u);
}

TEST_F(TreeListPaintingTest, MarkerPositionsAreOnePerPixelAndReachTheEndOfATallTravel) {
    // On the core, without a window: a pane of 40,000 pixels of travel.
    RowList core;
    TreeListLayout& l = core.m_layout;
    l.lineCount = 1000000;
    TreeListPane& p = l.panes[0];
    p.thumbTravel = 40000;
    p.scrollStrip = {0, 0, 16, 40032};
    ScrollMarkerKind kind;
    kind.ranges = {{10, 10}, {11, 11}, {999000, 999000}, {999999, 999999}};
    core.UpdateMarkerPositions({kind}, p);
    ASSERT_EQ(p.markerPositions.size(), 1u);
    // Lines 10 and 11 share pixel 0; the last lines land at the travel's end.
    EXPECT_EQ(p.markerPositions[0], (std::vector<int32_t>{0, 39960, 40000}));
    // The cache stands while count and height do; a new count recomputes it.
    kind.ranges.insert(kind.ranges.begin() + 2, {500000, 500000});
    core.UpdateMarkerPositions({kind}, p);
    // Still 3 positions, not 4: the line count and the height are unchanged, so the new range is
    // not looked at yet.
    EXPECT_EQ(p.markerPositions[0].size(), 3u);
    l.lineCount = 2000000;
    core.UpdateMarkerPositions({kind}, p);
    EXPECT_EQ(p.markerPositions[0], (std::vector<int32_t>{0, 10000, 19980, 20000}));
    l.lineCount = 0;
    core.UpdateMarkerPositions({kind}, p);
    // With no lines there is nothing to take a share of, and the old positions have to go instead
    // of staying in the cache.
    EXPECT_TRUE(p.markerPositions.empty());
}

TEST_F(TreeListPaintingTest, AMillionMarkedLinesDrawAtMostOneMarkPerPixelRowAndShownOnesInTheThumb) {
    RowList list;
    Make(list, 300, 220, {100}, 2000000);
    ScrollMarkerKind many;
    many.colour = 0x0000F0;
    // Every second line, from 0 to 1999998, so that far more lines are marked than the track has
    // pixels.
    for (int64_t i = 0; i < 1000000; ++i) many.ranges.push_back({i * 2, i * 2});
    list.m_scrollMarkers.push_back(many);
    list.SetTopLine(1000000, -1);
    plat::DrawLog log;
    list.m_memDC->SetDrawLog(&log);
    list.InvalidateAll();
    Paint(list);
    list.m_memDC->SetDrawLog(nullptr);
    const TreeListPane& p = list.m_layout.panes[0];
    // Turns window coordinates into those of the strip, in which the log records.
    const int32_t dy = -list.m_layout.vScrollRect.top;
    std::map<int32_t, int32_t> outside;
    for (const DrawRecord& m : MarksOf(log, 0x0000F0)) {
        // Marks in the thumb stand for the shown lines on a scale of their own, so only those
        // above and below it are counted per pixel row.
        if (m.rect.top < p.thumbRect.top + dy || m.rect.top >= p.thumbRect.bottom + dy) ++outside[m.rect.top];
    }
    EXPECT_FALSE(outside.empty());
    for (const auto& [y, n] : outside) EXPECT_EQ(n, 1) << y;

    // One marked line among the shown ones: inside the thumb at its place.
    RowList one;
    Make(one, 300, 220, {100}, 1000);
    ScrollMarkerKind kind;
    kind.colour = 0x00F000;
    kind.ranges = {{505, 505}};
    one.m_scrollMarkers.push_back(kind);
    one.SetTopLine(500, -1);
    plat::DrawLog thumbLog;
    one.m_memDC->SetDrawLog(&thumbLog);
    one.InvalidateAll();
    Paint(one);
    one.m_memDC->SetDrawLog(nullptr);
    const TreeListPane& q = one.m_layout.panes[0];
    const int32_t want =
        int32_t(5.0 / q.visibleLines * q.thumbRect.Height()) + q.thumbRect.top - one.m_layout.vScrollRect.top;
    const auto marks = MarksOf(thumbLog, 0x00F000);
    // Exactly one mark: a shown line appears in the thumb and not a second time at its place in
    // the track.
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].rect.top, want);

    // A pane with no whole row and marks draws nothing in the thumb and does not fail.
    RowList empty;
    TreeListPane& e = empty.m_layout.panes[0];
    empty.m_layout.lineCount = 100;
    // The row count is the divisor in the thumb formula used above, which makes zero rows a case
    // of its own.
    e.visibleLines = 0;
    e.thumbTravel = 50;
    e.scrollStrip = {0, 0, 16, 90};
    e.trackRect = {0, 16, 16, 74};
    e.thumbRect = {0, 16, 16, 74};
    plat::HBitmap bitmap = plat::CreateBitmap(16, 90, 1, 32, nullptr);
    plat::DeviceContext* dc = plat::CreateCompatibleDC(nullptr);
    dc->SelectObject(bitmap);
    empty.PaintScrollMarkers({kind, many}, e, *dc);
    plat::DeleteDC(dc);
    plat::DeleteObject(bitmap);
}

// Columns and rows ------------------------------------------------------------------------------

TEST_F(TreeListPaintingTest, WideningAColumnAfterAStretchColumnTakesFromTheNext) {
    struct Case {
        int32_t column, delta, next;
        int32_t want1, want2;
    };
    // Stretch 0, fixed 1 (50) and 2 (given), in 300 - 16.
    const Case cases[] = {
        {1, 30, 80, 80, 50},
        {1, 30, 20, 70, 0},
        {1, -30, 80, 20, 110},
        {2, 40, 80, 50, 120},
    };
    // Column 1 grows by what column 2 can give: with 80 it gets all 30, with 20 only those 20,
    // which makes 70 and 0. Made narrower, it hands its 30 back. Column 2 has no neighbour to the
    // right, so its 40 come from the stretch column.
    for (const Case& c : cases) {
        RowList list;
        Make(list, 300, 220, {INT_MAX, 50, c.next}, 1000);
        const int32_t usable = list.m_layout.columnsWidth;
        // The new width is passed, not the difference, so delta is added to what the layout holds.
        list.SetColumnWidth(c.column, list.m_layout.columns[size_t(c.column)].width + c.delta);
        const auto& cols = list.m_layout.columns;
        EXPECT_EQ(cols[1].width, c.want1) << c.column << " " << c.delta << " " << c.next;
        EXPECT_EQ(cols[2].width, c.want2) << c.column << " " << c.delta << " " << c.next;
        // Whatever is moved between the columns, together they still fill the width beside the
        // scroll bar, as they did before.
        EXPECT_EQ(cols[0].width + cols[1].width + cols[2].width, usable);
        EXPECT_EQ(list.m_layout.columnsWidth, usable);
    }
}

TEST_F(TreeListPaintingTest, TheCellLoopAsksOnlyForTheColumnsItShows) {
    struct Case {
        const char* name;
        std::map<int32_t, int32_t> spans;
        int32_t refuseAt;
        std::vector<int32_t> asked;
    };
    // A span of 3 at column 0 covers columns 1 and 2, so the next request is for 3. A refusal at
    // column 2 ends the row there. Spans of 0 and -4 move on by one column, without which the loop
    // would stand still or run backwards.
    const Case cases[] = {
        {"span 3 at column 0", {{0, 3}}, -1, {0, 3, 4}},
        {"false at column 2", {}, 2, {0, 1, 2}},
        {"span 0 counts as 1", {{1, 0}}, -1, {0, 1, 2, 3, 4}},
        {"negative span", {{0, -4}}, -1, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        RowList list;
        Make(list, 300, 220, {40, 40, 40, 40, 40}, 3);
        // Set after Make has painted, hence the new rendering forced below with the records
        // cleared.
        list.spans = c.spans;
        list.refuseAt = c.refuseAt;
        list.calls.clear();
        list.InvalidateAll();
        Paint(list);
        for (int64_t line = 0; line < 3; ++line) {
            std::vector<int32_t> asked;
            for (const RowList::Call& call : list.calls) {
                if (call.line == line) asked.push_back(call.column);
            }
            EXPECT_EQ(asked, c.asked) << c.name << " line " << line;
        }
        // Rows past the last line ask nothing.
        for (const RowList::Call& call : list.calls) EXPECT_LT(call.line, 3) << c.name;
    }

    // A refused cell leaves its column and the rest to the row's background fill.
    RowList refused;
    refused.selected = true;
    Make(refused, 300, 220, {40, 40, 40, 40, 40}, 3);
    refused.refuseAt = 2;
    refused.InvalidateAll();
    Paint(refused);
    // The last row rendered is line 0's.
    refused.InvalidateLine(0, -1);
    Paint(refused);
    // The loop that follows would pass on an empty list without checking anything.
    ASSERT_FALSE(refused.m_rowItems.empty());
    for (const CellDrawItem& item : refused.m_rowItems) EXPECT_LT(item.column, 2);
    // x 125 lies in column 3, right of the refused one, and y 30 in the middle of the first row.
    EXPECT_EQ(Pixel(refused, 125, 30), Theme(TC::barBackShade));
}

TEST_F(TreeListPaintingTest, InvalidatingACellOfAScrolledListRepaintsItsScreenStrip) {
    RowList list;
    Make(list, 300, 220, {150, 150, 150}, 100);
    list.SetHorizontalOffset(100);
    Paint(list);
    list.paintRects.clear();
    list.calls.clear();
    list.InvalidateLine(2, 1);
    Paint(list);
    ASSERT_EQ(list.paintRects.size(), 1u);
    // Column 1 spans 150 .. 300 in column coordinates: 50 .. 200 on the screen.
    EXPECT_EQ(list.paintRects[0], (plat::Rect{50, 20 + 2 * kRow, 200, 20 + 3 * kRow}));
    // The buffer is rendered whole.
    EXPECT_EQ(list.calls, (std::vector<RowList::Call>{{2, 0}, {2, 1}, {2, 2}}));

    // InvalidateLines: backwards does nothing; a range touches only the shown lines.
    list.calls.clear();
    // The first line is past the last, so the range is empty.
    list.InvalidateLines(5, 3);
    Paint(list);
    EXPECT_TRUE(list.calls.empty());
    list.InvalidateLines(3, 4);
    Paint(list);
    // Two lines of three columns each.
    EXPECT_EQ(list.calls.size(), 6u);
}

TEST_F(TreeListPaintingTest, SharedAndOwnBufferContextsPaintTheSamePixels) {
    QImage images[2];
    for (const bool own : {true, false}) {
        // Chosen before the list exists, so its buffers are made under the setting being tried.
        SetPaintSwitches(own, true);
        RowList list;
        Make(list, 300, 220, {100, 100, 300}, 1000);
        // Scrolled both ways, so that offsets in the buffer copies would show as differing pixels.
        list.SetHorizontalOffset(30);
        list.SetTopLine(500, -1);
        Paint(list);
        images[own ? 0 : 1] = plat::test::Snapshot(list.GetHwnd());
    }
    EXPECT_EQ(images[0], images[1]);
}

TEST_F(TreeListPaintingTest, ShellImagesComeFromTheSharedSmallList) {
    RowList list;
    list.shellImages = true;
    list.shellImage = uint32_t(plat::ShellImageList::IndexOf(u"notes.txt", false));
    // A failed lookup would come back negative and turn into a huge unsigned number; the cast back
    // makes it visible.
    ASSERT_GE(int32_t(list.shellImage), 0);
    // Two names with the same extension share one image index.
    EXPECT_EQ(plat::ShellImageList::IndexOf(u"other.txt", false), int32_t(list.shellImage));
    EXPECT_GE(plat::ShellImageList::IndexOf(u"folder", true), 0);
    Make(list, 300, 220, {100}, 3);
    EXPECT_EQ(list.m_systemImageList, plat::ShellImageList::Get());
    EXPECT_EQ(list.m_layout.systemIconSize, (plat::Size{16, 16}));
}

TEST_F(TreeListPaintingTest, TheGhostBarInvertedTwiceLeavesTheWindowAsBefore) {
    RowList list;
    Make(list, 300, 220, {100}, 100);
    const QImage before = plat::test::Snapshot(list.GetHwnd());
    // A bar 3 pixels wide over the full height of the window.
    list.m_sizingBarRect = {100, 0, 103, 220};
    list.InvertSizingBar();
    plat::test::Drain();
    // Makes sure that the first call drew something; otherwise two calls without effect would pass
    // as well.
    EXPECT_NE(plat::test::Snapshot(list.GetHwnd()), before);
    // Inverting the same pixels again restores them, provided nothing was painted over the bar in
    // between.
    list.InvertSizingBar();
    plat::test::Drain();
    EXPECT_EQ(plat::test::Snapshot(list.GetHwnd()), before);
}

}  // namespace
}  // namespace vuna::test
