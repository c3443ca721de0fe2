/*
 * Drives a list window with posted mouse messages, a set pointer position, set key states and a
 * hand-advanced clock, then checks which line, pixel offset and events come out. ScrollList
 * records the events and opens the inner state of the control. The fixture builds a list of known
 * size in Make, clears what the setup recorded, and offers helpers to press, move and let timer
 * ticks pass. Holds read the pointer and keys at tick time, so a test sets both before it calls
 * Ticks. The cases cover bar zones, held buttons, thumb drags, the wheel, column dividers, clicks,
 * hover and check boxes.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "ToolkitTestSupport.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"
#include "platform/windows/Capture.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "platform/core/MessageParams.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/drawing/Painting.h"
#include "toolkit/TreeListView.h"

namespace vuna::test {
namespace {

using Zone = TreeListScrollZone;
// Make writes this height into the layout, and the tests build their points from it: the top of a
// pane plus 5 * kRow + 5 lies inside row 5.
constexpr int32_t kRow = 20;

// A list that keeps every event and what reached the default procedure.
class ScrollList : public CTreeListView<ScrollList> {
public:
    std::vector<TreeListEvent> events;
    std::vector<plat::MsgId> defaultProc;

    // The answer to every event of the kind, false to the others.
    std::vector<TreeListEventKind> handled;

    bool throwOnScroll = false;

    // The throw comes before the push, so an event that made it fail is missing from the record.
    // Otherwise the event is stored first and answered afterwards, which means handled events are
    // recorded too.
    bool HandleListEvent(TreeListEvent& e) {
        if (throwOnScroll && e.kind == TreeListEventKind::TopLineChanged) {
            throw std::runtime_error("list class failed");
        }
        events.push_back(e);
        return std::find(handled.begin(), handled.end(), e.kind) != handled.end();
    }
    // Leaves out FocusChanged, so that the tests can compare whole event sequences exactly without
    // depending on whether a press also moved the focus.
    std::vector<TreeListEventKind> Kinds() const {
        std::vector<TreeListEventKind> out;
        for (const TreeListEvent& e : events) {
            if (e.kind != TreeListEventKind::FocusChanged) {
                out.push_back(e.kind);
            }
        }
        return out;
    }
    bool checkBoxes = false;
    // The answer covers the whole list: with the flag set each cell becomes a check box, whatever
    // its line or column.
    bool GetCellInfo(int64_t, int32_t, int32_t, TreeListCellInfo& cell) {
        if (checkBoxes) {
            cell.kind = eCellKind_CheckBox;
        }
        return true;
    }
    plat::LResult DefWindowProc(plat::MsgId msg, plat::WParam wParam, plat::LParam lParam) override {
        // Noted before forwarding. The wheel test looks here to learn that the list passed a
        // message on instead of consuming it.
        defaultProc.push_back(msg);
        return CTreeListView::DefWindowProc(msg, wParam, lParam);
    }
    std::vector<TreeListEvent> TopLineChanges() const {
        std::vector<TreeListEvent> out;
        std::copy_if(events.begin(), events.end(), std::back_inserter(out),
                     [](const TreeListEvent& e) { return e.kind == TreeListEventKind::TopLineChanged; });
        return out;
    }
    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override {
        // Counted before the base class handles the message. A test that expects no repaint must
        // drain the queue first, or a pending paint would go unseen.
        paints += msg == plat::WM_PAINT ? 1 : 0;
        return CTreeListView::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }
    int32_t paints = 0;
    int64_t Top(int32_t pane = 0) const { return m_layout.panes[size_t(pane)].topLine; }

    using TreeListControlCore::ColumnAt;
    using TreeListControlCore::ColumnDividerAt;
    using TreeListControlCore::DragScrollThumb;
    using TreeListControlCore::m_autoScrollTicks;
    using TreeListControlCore::m_autoScrollTimer;
    using TreeListControlCore::m_layout;
    using TreeListControlCore::m_lockActivePane;
    using TreeListControlCore::m_thumbDrag;
    using TreeListControlCore::m_thumbGrab;
    using TreeListControlCore::m_wheelRemainder;
    using TreeListControlCore::OnMouseWheel;
    using TreeListControlCore::ScrollZoneAt;
};

plat::Point Center(const plat::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class TreeListScrollingTest : public AppearanceWindowTest {
protected:
    void TearDown() override {
        // Key state outlives a single list, so a key that a test left down would change the scroll
        // step of the next test.
        plat::ResetKeyState();
        AppearanceWindowTest::TearDown();
    }

    // A list of 300 x 190 with 20-pixel rows and header and one column of the given width; panes
    // gives the whole rows of the first pane of two, 0 keeps one pane.
    void Make(ScrollList& list, int64_t lines, int32_t columnWidth = 3000, int32_t panes = 0) {
        ASSERT_TRUE(list.Create(Host(), {0, 0, 300, 190}));
        // The heights go straight into the layout and take effect through the UpdateLayout call
        // below. Together with the 300 x 190 window they give the seven whole rows that the page
        // and Shift wheel steps rely on.
        list.m_layout.lineHeight = kRow;
        list.m_layout.headerHeight = kRow;
        list.AddColumn(u"Col", columnWidth, 100, 0, -1, -1, 0);
        list.SetLineCount(lines);
        if (panes > 0) {
            // Only the first pane gets a row count here; UpdateLayout then places both. The
            // push_back may move the panes in memory, so references to a pane must be taken after
            // Make returns.
            list.m_layout.panes[0].visibleLines = panes;
            list.m_layout.panes.push_back(TreeListPane());
        }
        list.UpdateLayout(-1, false);
        // The first paint and the queued messages are worked off before the records are cleared.
        // Events and paints seen later therefore come from the test's own actions.
        plat::UpdateWindow(list.GetHwnd());
        plat::test::Drain();
        list.events.clear();
        list.paints = 0;
    }
    static void Send(ScrollList& list, plat::MsgId msg, plat::Point p, plat::WParam w = 0) {
        plat::SendMessage(list.GetHwnd(), msg, w, plat::MakeLParam(p.x, p.y));
    }
    // Moves the pointer without sending a message. Holds, the wheel and the hover check look at
    // this position, so it has to be set apart from the coordinates in a message.
    static void Point(ScrollList& list, plat::Point p) {
        plat::SetCursorPos(plat::ClientToScreen(list.GetHwnd(), p));
    }
    // Presses the point with the pointer on it.
    static void Press(ScrollList& list, plat::Point p) {
        Point(list, p);
        // The 1 is the flag for the left button being down, as a real press carries it.
        Send(list, plat::WM_LBUTTONDOWN, p, 1);
    }
    // One tick is 10 ms. The clock advances in single ticks rather than one jump, so that a 10 ms
    // timer gets its turn at each of them.
    static void Ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            plat::test::Clock().Advance(10);
        }
    }
    static plat::Point ZonePoint(const ScrollList& list, Zone zone, int32_t pane = 0) {
        // Relies on the order of the enum: the vertical zones must stand up to and including
        // VerticalThumb, with the horizontal ones after it. A zone added in the wrong half would
        // be looked up on the wrong bar.
        const bool vertical = zone <= Zone::VerticalThumb;
        return Center(vertical ? list.GetPaneScrollZoneRect(list.m_layout.panes[size_t(pane)], zone)
                               : list.GetHorizontalScrollZoneRect(zone));
    }
};

TEST_F(TreeListScrollingTest, ZonesTileTheBarsWithAFreePixelEachSideOfTheThumb) {
    ScrollList list;
    Make(list, 1000);
    const TreeListLayout& l = list.m_layout;
    const TreeListPane& pane = l.panes[0];
    ASSERT_TRUE(l.hScrollVisible);
    ASSERT_TRUE(l.vScrollVisible);
    // Both thumbs away from their ends, so that every zone has room.
    list.SetTopLine(400, -1);
    list.SetHorizontalOffset(500);
    struct Case {
        Zone zone;
        plat::Point point;
    };
    // Both coordinates stay on the middle line of their bar, so only the position along the bar
    // decides the zone. The bottom and right of a rectangle are exclusive: bottom - 1 is the last
    // pixel of the thumb, bottom is the free pixel, and bottom + 1 already belongs to the page
    // zone.
    const int32_t x = Center(pane.scrollStrip).x;
    const int32_t y = Center(l.hScrollRect).y;
    const Case cases[] = {
        {Zone::LineUp, {x, pane.scrollStrip.top}},
        {Zone::PageUp, {x, pane.scrollStrip.top + l.scrollBarSize}},
        {Zone::PageUp, {x, pane.thumbRect.top - 2}},
        {Zone::None, {x, pane.thumbRect.top - 1}},
        {Zone::VerticalThumb, {x, pane.thumbRect.top}},
        {Zone::VerticalThumb, {x, pane.thumbRect.bottom - 1}},
        {Zone::None, {x, pane.thumbRect.bottom}},
        {Zone::PageDown, {x, pane.thumbRect.bottom + 1}},
        {Zone::LineDown, {x, pane.scrollStrip.bottom - 1}},
        {Zone::LineLeft, {l.hScrollRect.left, y}},
        {Zone::PageLeft, {l.hScrollRect.left + l.scrollBarSize, y}},
        {Zone::None, {l.hThumbRect.left - 1, y}},
        {Zone::HorizontalThumb, {l.hThumbRect.left, y}},
        {Zone::None, {l.hThumbRect.right, y}},
        {Zone::PageRight, {l.hThumbRect.right + 1, y}},
        {Zone::LineRight, {l.hScrollRect.right - 1, y}},
        {Zone::None, Center(pane.rect)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.ScrollZoneAt(c.point), c.zone) << c.point.x << "," << c.point.y;
    }
    // A zone of the other bar has no rectangle.
    EXPECT_EQ(list.GetPaneScrollZoneRect(pane, Zone::LineLeft), plat::Rect());
    EXPECT_EQ(list.GetHorizontalScrollZoneRect(Zone::VerticalThumb), plat::Rect());
    EXPECT_EQ(list.GetHorizontalScrollZoneRect(Zone::None), plat::Rect());
}

// The first tick after the press steps once, the silent ticks follow, and from then on each tick
// steps. For a line button that is 1 + 20 + 3 = 24 ticks and four steps. Each further modifier
// multiplies the line step by ten, while page steps take no notice of Shift.
TEST_F(TreeListScrollingTest, AHeldZoneStepsAtOnceThenPausesThenStepsAtEveryTick) {
    struct Case {
        const char* name;
        Zone zone;
        std::vector<uint32_t> keys;
        int64_t step;  // lines, or pixels for the horizontal zones
        // Ticks after the first step during which nothing may move; the horizontal page zone has a
        // much shorter pause than the others.
        int32_t silentTicks;
    };
    const Case cases[] = {
        {"line down", Zone::LineDown, {}, 1, 20},
        {"line down, Shift", Zone::LineDown, {plat::VK_SHIFT}, 10, 20},
        {"line down, Shift+Ctrl", Zone::LineDown, {plat::VK_SHIFT, plat::VK_CONTROL}, 100, 20},
        {"line down, Shift+Ctrl+Alt",
         Zone::LineDown,
         {plat::VK_SHIFT, plat::VK_CONTROL, plat::VK_MENU},
         1000,
         20},
        {"page down", Zone::PageDown, {}, 7, 20},
        {"page down ignores the keys", Zone::PageDown, {plat::VK_SHIFT}, 7, 20},
        {"line right", Zone::LineRight, {}, 16, 20},
        {"page right", Zone::PageRight, {}, 284, 2},
    };
    for (const Case& c : cases) {
        ScrollList list;
        // Large enough that four of the longest steps, 4 x 1000 lines or 4 x 284 pixels, stay
        // clear of the end, where a step would be cut short.
        Make(list, 1000000, 30000);
        // Drops the keys that the case before left down.
        plat::ResetKeyState();
        for (const uint32_t key : c.keys) {
            plat::SetKeyDown(key, true);
        }
        const bool vertical = c.zone <= Zone::VerticalThumb;
        auto position = [&] { return vertical ? list.Top() : int64_t(list.m_layout.hScrollPos); };
        // The track zones shrink as the thumb moves: the pointer stays at their far end.
        plat::Point p = ZonePoint(list, c.zone);
        // The default point is the middle of the zone, which the growing offset could bring under
        // the thumb and so stall the hold. The last track pixel before the end button is the one
        // reached latest.
        if (c.zone == Zone::PageDown) {
            p.y = list.m_layout.panes[0].downButtonRect.top - 1;
        } else if (c.zone == Zone::PageRight) {
            p.x = list.m_layout.hScrollRect.right - list.m_layout.scrollBarSize - 1;
        }
        Press(list, p);
        EXPECT_EQ(position(), 0) << c.name << ": the press itself scrolls nothing";
        Ticks(1);
        EXPECT_EQ(position(), c.step) << c.name;
        Ticks(c.silentTicks);
        EXPECT_EQ(position(), c.step) << c.name;
        Ticks(3);
        EXPECT_EQ(position(), 4 * c.step) << c.name;
        // The counter covers the whole hold: 1 first tick, the silent ones and the 3 that stepped.
        EXPECT_EQ(list.m_autoScrollTicks, c.silentTicks + 4) << c.name;
        // Every step of the hold was reported as tracking.
        const auto changes = list.TopLineChanges();
        // Horizontal scrolling raises no TopLineChanged, hence the zero.
        EXPECT_EQ(changes.size(), vertical ? 4u : 0u) << c.name;
        for (const TreeListEvent& e : changes) {
            EXPECT_TRUE(e.tracking && e.tracking2) << c.name;
        }
        Send(list, plat::WM_LBUTTONUP, p);
        EXPECT_EQ(list.m_autoScrollTimer, 0) << c.name;
        EXPECT_FALSE(plat::GetCapture()) << c.name;
        // The pause was already over, so a hold that survived the release would step at the first
        // of these ticks.
        Ticks(30);
        EXPECT_EQ(position(), 4 * c.step) << c.name << ": the release ends the hold";
    }
}

TEST_F(TreeListScrollingTest, AHoldReadsThePointerAndTheKeysAtEveryTick) {
    ScrollList list;
    Make(list, 100000);
    const plat::Point down = ZonePoint(list, Zone::LineDown);
    Press(list, down);
    Ticks(1);
    EXPECT_EQ(list.Top(), 1);
    // Away from the zone the hold neither steps nor counts.
    Point(list, Center(list.m_layout.panes[0].rect));
    Ticks(50);
    EXPECT_EQ(list.Top(), 1);
    EXPECT_EQ(list.m_autoScrollTicks, 1);
    Point(list, down);
    Ticks(20);
    EXPECT_EQ(list.Top(), 1);
    Ticks(1);
    EXPECT_EQ(list.Top(), 2);
    // A modifier pressed during the hold changes the next step.
    plat::SetKeyDown(plat::VK_SHIFT, true);
    Ticks(1);
    EXPECT_EQ(list.Top(), 12);
    plat::SetKeyDown(plat::VK_CONTROL, true);
    Ticks(1);
    EXPECT_EQ(list.Top(), 112);
    Send(list, plat::WM_LBUTTONUP, down);
}

// With 60 lines and 7 visible the last top line is 53. The first page moves the thumb up to the
// pointer, which is then no longer in the page zone, so the hold waits there with its timer still
// running.
TEST_F(TreeListScrollingTest, AHeldTrackStopsUnderThePointerAndGoesOnWhenItMovesOn) {
    ScrollList list;
    Make(list, 60);
    const TreeListPane& pane = list.m_layout.panes[0];
    // Four pixels below the thumb is inside the page zone, yet near enough for a single page to
    // bring the thumb there.
    const plat::Point near{Center(pane.scrollStrip).x, pane.thumbRect.bottom + 4};
    Press(list, near);
    Ticks(1);
    EXPECT_EQ(list.Top(), 7);
    // The pane is a reference into the layout, so this reads the thumb after the scroll. The
    // pointer is now at most on the free pixel below the thumb.
    ASSERT_GT(pane.thumbRect.bottom + 1, near.y) << "the thumb has reached the pointer";
    Ticks(40);
    EXPECT_EQ(list.Top(), 7);
    EXPECT_EQ(list.m_autoScrollTimer, int32_t(Zone::PageDown)) << "the hold goes on";
    Point(list, {near.x, pane.downButtonRect.top - 1});
    // Even after the remaining pause about twenty ticks are left to step, and seven are enough:
    // 14, 21, 28, 35, 42, 49, then the cut to 53.
    Ticks(40);
    EXPECT_EQ(list.Top(), 53) << "the end of the list";
    Send(list, plat::WM_LBUTTONUP, near);
}

TEST_F(TreeListScrollingTest, HoldsThatCannotMoveOrWereCutOff) {
    {
        // At line 0 a held LineUp ticks without repaint or event.
        ScrollList list;
        Make(list, 1000);
        Press(list, ZonePoint(list, Zone::LineUp));
        Ticks(30);
        // The ticks count although the line cannot change, because the pointer stays in the zone.
        EXPECT_EQ(list.m_autoScrollTicks, 30);
        EXPECT_TRUE(list.TopLineChanges().empty());
        plat::test::Drain();
        EXPECT_EQ(list.paints, 0);
        Send(list, plat::WM_LBUTTONUP, ZonePoint(list, Zone::LineUp));
    }
    {
        // Another window taking the capture ends the hold: its release goes there.
        ScrollList list;
        Make(list, 1000);
        Press(list, ZonePoint(list, Zone::LineDown));
        Ticks(1);
        EXPECT_EQ(list.Top(), 1);
        // Taking the capture tells the list that it lost it. The list must stop its timer then,
        // since the button release will reach the other window.
        plat::SetCapture(Host());
        Ticks(40);
        EXPECT_EQ(list.Top(), 1);
        EXPECT_EQ(list.m_autoScrollTimer, 0);
        // The host holds the capture now, so the test gives it back itself before the next block
        // presses again.
        plat::ReleaseCapture();
    }
    {
        // The pixel just before a thumb starts nothing.
        ScrollList list;
        Make(list, 1000);
        list.SetTopLine(400, -1);
        list.events.clear();
        const TreeListPane& pane = list.m_layout.panes[0];
        Press(list, {Center(pane.scrollStrip).x, pane.thumbRect.top - 1});
        EXPECT_EQ(list.m_autoScrollTimer, 0);
        EXPECT_EQ(list.m_thumbDrag, -1);
        Ticks(30);
        EXPECT_EQ(list.Top(), 400);
        EXPECT_FALSE(plat::GetCapture());
    }
}

// With 7 visible lines the range is 99999993. Its half, 49999996.5, has to come out as 49999997,
// which shows that the mapping rounds to the nearest line instead of cutting off, even for a very
// long list.
TEST_F(TreeListScrollingTest, AThumbDragMapsItsTravelOntoTheWholeRange) {
    constexpr int64_t kLines = 100000000;
    ScrollList list;
    Make(list, kLines);
    const TreeListPane& pane = list.m_layout.panes[0];
    const int64_t range = kLines - pane.visibleLines;
    const plat::Point press = Center(pane.thumbRect);
    // The pointer position at which the thumb touches the top of its track: the grab point keeps
    // its distance from the top edge of the thumb. Adding travel gives the position for the end of
    // the range.
    const int32_t origin = pane.trackRect.top - pane.thumbRect.top + press.y;
    const int32_t travel = pane.trackRect.Height() - pane.thumbRect.Height();
    ASSERT_EQ(travel % 2, 0) << "the middle lies on a pixel";
    ASSERT_EQ(range % 2, 1) << "the middle of the range is a half";
    Press(list, press);
    ASSERT_EQ(list.m_thumbDrag, 1);
    struct Case {
        int32_t y;
        int64_t line;
    };
    // Points beyond either end are held at the first or last line. Of these five moves only the
    // third, from 0 to the end, and the fifth, from the end to the middle, change the line and
    // raise an event.
    for (const Case c : {Case{-500, 0}, Case{origin, 0}, Case{origin + travel, range}, Case{5000, range},
                         Case{origin + travel / 2, (range + 1) / 2}}) {
        Send(list, plat::WM_MOUSEMOVE, {press.x, c.y}, 1);
        EXPECT_EQ(list.Top(), c.line) << c.y;
    }
    const auto changes = list.TopLineChanges();
    EXPECT_EQ(changes.size(), 2u) << "only the moves that changed the line";
    for (const TreeListEvent& e : changes) {
        EXPECT_TRUE(e.tracking && e.tracking2);
    }
    Send(list, plat::WM_LBUTTONUP, press);
    EXPECT_EQ(list.m_thumbDrag, -1);
    EXPECT_FALSE(plat::GetCapture());

    // A press that does not move shifts the view by the rounding of the thumb at most.
    list.SetTopLine(12345678, -1);
    Press(list, Center(pane.thumbRect));
    // One pixel of travel stands for range / travel lines, and the thumb can only lie on whole
    // pixels. The added 1 covers what the integer division drops.
    EXPECT_LE(std::abs(list.Top() - 12345678), range / travel + 1);
    // Losing the focus ends the drag.
    plat::SetFocus(Host());
    EXPECT_EQ(list.m_thumbDrag, -1);
    const int64_t kept = list.Top();
    // This move would scroll to the end if the drag were still on.
    Send(list, plat::WM_MOUSEMOVE, {press.x, 5000}, 1);
    EXPECT_EQ(list.Top(), kept);
}

TEST_F(TreeListScrollingTest, TheHorizontalThumbMapsOntoPixelsAndNoTravelLeavesThePosition) {
    ScrollList list;
    Make(list, 1000, 3000);
    const TreeListLayout& l = list.m_layout;
    const int32_t range = 3000 - l.innerRect.Width();
    const plat::Point press = Center(l.hThumbRect);
    const int32_t origin = l.hTrackRect.left - l.hThumbRect.left + press.x;
    const int32_t travel = l.hTrackRect.Width() - l.hThumbRect.Width();
    Press(list, press);
    ASSERT_EQ(list.m_thumbDrag, 0);
    struct Case {
        int32_t x;
        int32_t offset;
    };
    // travel / 4 is cut to a whole pixel before it is used, both for the pointer and for the
    // expected offset. The double keeps the fraction until the final rounding.
    for (const Case c :
         {Case{-500, 0}, Case{origin + travel, range}, Case{900, range},
          Case{origin + travel / 4, int32_t(std::lround(double(range) * (travel / 4) / travel))}}) {
        Send(list, plat::WM_MOUSEMOVE, {c.x, press.y}, 1);
        EXPECT_EQ(l.hScrollPos, c.offset) << c.x;
    }
    Send(list, plat::WM_LBUTTONUP, press);
    EXPECT_TRUE(list.TopLineChanges().empty()) << "horizontal scrolling raises no event";

    // A thumb as long as its track has no travel: the drag keeps the position.
    list.SetTopLine(300, -1);
    // The last drag left the view about a quarter of the way along, so a reset to 0 would show.
    const int32_t offset = l.hScrollPos;
    // Empty grab records have no travel to map onto. DragScrollThumb must still accept the move
    // for both bars, 0 for the horizontal and 1 for the vertical thumb, and leave the offsets
    // alone.
    list.m_thumbGrab[0] = {};
    list.m_thumbGrab[1] = {};
    for (const int32_t drag : {0, 1}) {
        list.m_thumbDrag = drag;
        EXPECT_TRUE(list.DragScrollThumb({150, 150}));
    }
    // No press began these drags, so no release will end them; the state is put back by hand.
    list.m_thumbDrag = -1;
    EXPECT_EQ(list.Top(), 300);
    EXPECT_EQ(l.hScrollPos, offset);
}

// The thumb of the second pane is dragged to its end both times. Unlocked, the press makes that
// pane active and moves it; locked, pane 0 stays active and takes the movement. The two panes
// differ in height, so the expected last line uses the visible lines of the pane that moved.
TEST_F(TreeListScrollingTest, ALockedActivePaneIsTheOneEveryBarMoves) {
    for (const bool locked : {false, true}) {
        ScrollList list;
        Make(list, 100000000, 3000, 3);
        ASSERT_EQ(list.m_layout.panes.size(), 2u);
        list.m_layout.activePane = 0;
        list.m_lockActivePane = locked;
        const TreeListPane& second = list.m_layout.panes[1];
        const plat::Point press = Center(second.thumbRect);
        Press(list, press);
        Send(list, plat::WM_MOUSEMOVE, {press.x, 5000}, 1);
        Send(list, plat::WM_LBUTTONUP, press);
        EXPECT_EQ(list.m_layout.activePane, locked ? 0 : 1) << locked;
        EXPECT_EQ(list.Top(locked ? 0 : 1), 100000000 - list.m_layout.panes[locked ? 0 : 1].visibleLines)
            << locked;
        EXPECT_EQ(list.Top(locked ? 1 : 0), 0) << locked;
    }
}

// The wheel distance travels as a signed 16-bit number in the high word. The steps through
// uint16_t and uint32_t keep a negative value from spreading into the bits above: -120 becomes
// 0xFF88 and the result 0xFF880000.
plat::WParam WheelDelta(int32_t delta) { return plat::WParam(uint32_t(uint16_t(int16_t(delta))) << 16); }

// A notch of 120 is three lines, so 200 gives five. Alt multiplies by five and so does Ctrl next
// to Shift: 9, 45, 225. The small deltas fit delta * (1 + |delta| / 2) / 2 with whole-number
// halves and the rest carried over: 60 * 31 / 2 = 930, and 1 followed by 3 makes 1 + 3 * 2 = 7,
// which is 3 lines with 1 left.
TEST_F(TreeListScrollingTest, TheWheelScrollsThePaneUnderThePointerByItsNotchRule) {
    struct Case {
        const char* name;
        std::vector<int32_t> deltas;
        std::vector<uint32_t> keys;
        int64_t moved;  // towards the end
    };
    // Seven whole rows: Shift scrolls 3 x trunc(7 / 2) lines per notch.
    const Case cases[] = {
        {"notch", {120}, {}, -3},
        {"five lines", {200}, {}, -5},
        {"towards the end", {-120}, {}, 3},
        {"Shift", {120}, {plat::VK_SHIFT}, -9},
        {"Alt", {120}, {plat::VK_MENU}, -15},
        {"Ctrl+Shift", {120}, {plat::VK_CONTROL, plat::VK_SHIFT}, -45},
        {"Ctrl+Shift+Alt", {-120}, {plat::VK_CONTROL, plat::VK_SHIFT, plat::VK_MENU}, 225},
        {"Ctrl alone", {120}, {plat::VK_CONTROL}, 0},
        {"1 then 1", {1, 1}, {}, -1},
        {"1 then -1", {1, -1}, {}, 0},
        {"3", {3}, {}, -3},
        {"a remainder of 1 plus 3", {1, 3}, {}, -3},
        {"10", {-10}, {}, 30},
        {"60", {60}, {}, -930},
    };
    for (const Case& c : cases) {
        // A new list for each case starts without a carried remainder, which would otherwise
        // change the result of the small deltas.
        ScrollList list;
        Make(list, 100000);
        list.SetTopLine(5000, -1);
        // SetTopLine raises an event of its own that is not marked as tracking and would fail the
        // loop below.
        list.events.clear();
        plat::ResetKeyState();
        for (const uint32_t key : c.keys) {
            plat::SetKeyDown(key, true);
        }
        Point(list, Center(list.m_layout.panes[0].rect));
        for (const int32_t delta : c.deltas) {
            // The message carries no position; the pane is found from the pointer set above.
            plat::SendMessage(list.GetHwnd(), plat::WM_MOUSEWHEEL, WheelDelta(delta), 0);
        }
        EXPECT_EQ(list.Top(), 5000 + c.moved) << c.name;
        const bool unhandled =
            std::count(list.defaultProc.begin(), list.defaultProc.end(), plat::WM_MOUSEWHEEL) > 0;
        // Ctrl without another modifier is the one combination here that the list hands to the
        // default procedure.
        EXPECT_EQ(unhandled, c.keys.size() == 1 && c.keys[0] == plat::VK_CONTROL) << c.name;
        for (const TreeListEvent& e : list.TopLineChanges()) {
            EXPECT_TRUE(e.tracking && e.tracking2) << c.name;
        }
        EXPECT_EQ(list.m_thumbDrag, -1) << c.name;
        EXPECT_LE(std::abs(list.m_wheelRemainder), 1) << c.name;
    }
}

TEST_F(TreeListScrollingTest, TheWheelIgnoresBarsAndHeaderAndLeavesTheActivePane) {
    ScrollList list;
    Make(list, 100000, 3000, 3);
    ASSERT_EQ(list.m_layout.panes.size(), 2u);
    list.SetTopLine(500, 0);
    list.SetTopLine(500, 1);
    list.m_layout.activePane = 0;
    const TreeListLayout& l = list.m_layout;
    for (const plat::Point p :
         {Center(l.panes[0].scrollStrip), Center(l.hScrollRect), Center(l.headerRect)}) {
        Point(list, p);
        plat::SendMessage(list.GetHwnd(), plat::WM_MOUSEWHEEL, WheelDelta(120), 0);
        EXPECT_EQ(list.Top(0), 500) << p.x << "," << p.y;
        EXPECT_EQ(list.Top(1), 500) << p.x << "," << p.y;
    }
    Point(list, Center(l.panes[1].rect));
    plat::SendMessage(list.GetHwnd(), plat::WM_MOUSEWHEEL, WheelDelta(-120), 0);
    EXPECT_EQ(list.Top(0), 500);
    // Only the pane under the pointer moves. Unlike a press on its scroll bar, the wheel does not
    // make it the active one.
    EXPECT_EQ(list.Top(1), 503);
    EXPECT_EQ(l.activePane, 0);
}

TEST_F(TreeListScrollingTest, AFineWheelStepIsTracedAtTheDebugLevel) {
    // The process id in the name keeps test runs at the same time from sharing the file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("vuna-treelist-wheel-" + std::to_string(::getpid()) + ".log");
    Orvik::DebugMessenger& log = Orvik::DebugMessenger::getInstance();
    const Orvik::eMessageLevel level = log.getLevel();
    for (const Orvik::eMessageLevel at : {Orvik::eLevelDebug, Orvik::eLevelWarning}) {
        log.openDumpFile(Orvik::fromUtf8(path.string()).c_str(), false);
        log.setLevel(at);
        ScrollList list;
        Make(list, 100000);
        Point(list, Center(list.m_layout.panes[0].rect));
        plat::SendMessage(list.GetHwnd(), plat::WM_MOUSEWHEEL, WheelDelta(-60), 0);
        // Closed before reading, so that the text is complete, and removed after it, so that the
        // second round cannot find the line written by the first. The level is put back at once
        // because the messenger is shared by the whole process.
        log.closeDumpFile();
        log.setLevel(level);
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        in.close();
        std::filesystem::remove(path);
        EXPECT_EQ(list.Top(), 930);
        // The text must be there at the debug level and absent at the warning level. It shows the
        // movement with the sign of the delta, while the top line itself grows by 930.
        EXPECT_EQ(text.str().find("delta = -60 -> -930") != std::string::npos, at == Orvik::eLevelDebug)
            << text.str();
    }
}

using Kind = TreeListEventKind;

TEST_F(TreeListScrollingTest, DividersAndColumnsUnderThePointer) {
    ScrollList list;
    ASSERT_TRUE(list.Create(Host(), {0, 0, 300, 190}));
    // Right edges 100, 200, 300, 300, 300, 400.
    for (const int32_t width : {100, 100, 100, 0, 0, 100}) {
        list.AddColumn(u"Col", width, 100, 0, -1, -1, 0);
    }
    list.UpdateLayout(-1, false);
    struct Case {
        int32_t x;
        int32_t divider;
        int32_t column;
    };
    // A divider is caught up to 7 pixels to either side of its edge: 93 and 107 hit the one at
    // 100, 92 and 108 miss it. The edge pixel itself already belongs to the column on its right.
    const Case cases[] = {
        {100, 0, 1},
        {107, 0, 1},
        {93, 0, 0},
        {92, -1, 0},
        {108, -1, 1},
        // Zero-width columns share an edge: at or right of it the last of them, left of it the one before.
        {300, 4, 5},
        {305, 4, 5},
        {299, 2, 2},
        {293, 2, 2},
        // Right of the last column: the last column.
        {600, -1, 5},
        {0, -1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.ColumnDividerAt({c.x, 10}), c.divider) << c.x;
        EXPECT_EQ(list.ColumnAt({c.x, 10}), c.column) << c.x;
    }
}

TEST_F(TreeListScrollingTest, PressesAndReleasesRaiseTheirEvents) {
    ScrollList list;
    Make(list, 3);
    const TreeListLayout& l = list.m_layout;
    const plat::Point header{50, l.headerRect.top + 5};
    Press(list, header);
    EXPECT_TRUE(list.Kinds().empty()) << "a press in the header away from a divider";
    Send(list, plat::WM_LBUTTONUP, header);
    // A header click is reported on release, between LeftUp and MouseReleased.
    EXPECT_EQ(list.Kinds(), (std::vector<Kind>{Kind::LeftUp, Kind::HeaderClick, Kind::MouseReleased}));

    // Below the last line the press names the line under it.
    list.events.clear();
    const plat::Point below{50, l.panes[0].rect.top + 5 * kRow + 5};
    Press(list, below);
    ASSERT_EQ(list.Kinds(), std::vector<Kind>{Kind::LeftDown});
    EXPECT_EQ(list.events.back().line, 5);
    // DragStart comes once the pointer moved 5 pixels, and only once.
    Send(list, plat::WM_MOUSEMOVE, {below.x + 4, below.y - 4}, 1);
    const auto early = list.Kinds();
    EXPECT_EQ(std::count(early.begin(), early.end(), Kind::DragStart), 0);
    Send(list, plat::WM_MOUSEMOVE, {below.x, below.y + 5}, 1);
    Send(list, plat::WM_MOUSEMOVE, {below.x + 20, below.y + 5}, 1);
    const auto kinds = list.Kinds();
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), Kind::DragStart), 1);
    const auto drag = std::find_if(list.events.begin(), list.events.end(),
                                   [](const TreeListEvent& e) { return e.kind == Kind::DragStart; });
    ASSERT_NE(drag, list.events.end());
    // DragStart names the line and point of the press, not where the pointer was when the
    // threshold was passed. The iterator is used up before the release below, which adds events
    // and may move the vector.
    EXPECT_EQ(drag->line, 5);
    EXPECT_EQ(drag->clientPoint, below);
    Send(list, plat::WM_LBUTTONUP, below);

    // A handled context menu takes the place of RightUp.
    for (const bool menuHandled : {false, true}) {
        list.events.clear();
        list.handled = menuHandled ? std::vector<Kind>{Kind::ContextMenu} : std::vector<Kind>{};
        // ContextMenu is raised first, and its answer decides whether RightUp follows.
        Send(list, plat::WM_RBUTTONUP, below);
        EXPECT_EQ(list.Kinds(), menuHandled ? std::vector<Kind>{Kind::ContextMenu}
                                            : (std::vector<Kind>{Kind::ContextMenu, Kind::RightUp}));
    }
}

TEST_F(TreeListScrollingTest, APointerRestingOnACellRaisesHoverTimeoutOnce) {
    ScrollList list;
    Make(list, 100);
    const plat::Point cell{50, list.m_layout.panes[0].rect.top + 2 * kRow + 5};
    // Sets the pointer as well as sending the message, because the check at the end of the wait
    // looks at where the pointer really is.
    auto move = [&](plat::Point p) {
        Point(list, p);
        Send(list, plat::WM_MOUSEMOVE, p);
    };
    auto timeouts = [&] {
        const auto kinds = list.Kinds();
        return std::count(kinds.begin(), kinds.end(), Kind::HoverTimeout);
    };
    move(cell);
    // 49 ticks are 490 ms; the fiftieth completes the 500 ms.
    Ticks(49);
    EXPECT_EQ(timeouts(), 0);
    Ticks(1);
    EXPECT_EQ(timeouts(), 1);
    EXPECT_EQ(list.events.back().line, 2);
    Ticks(200);
    EXPECT_EQ(timeouts(), 1) << "one check per rest";

    // A move inside the cell starts the 500 ms again.
    list.events.clear();
    move(cell);
    Ticks(30);
    move({cell.x + 3, cell.y + 2});
    // By now 600 ms have passed since the first move but only 300 since the second, and the 20
    // ticks below complete the new wait.
    Ticks(30);
    EXPECT_EQ(timeouts(), 0);
    Ticks(20);
    EXPECT_EQ(timeouts(), 1);

    // Leaving before it fires raises nothing.
    list.events.clear();
    move(cell);
    Ticks(20);
    move({cell.x, list.m_layout.headerRect.top + 5});
    Ticks(100);
    EXPECT_EQ(timeouts(), 0);
    // So does resting on another cell than the one the move was over.
    move(cell);
    // The pointer goes three rows down without a move message, so the list still waits for the old
    // cell and finds the pointer elsewhere when the time is up.
    Point(list, {cell.x, cell.y + 3 * kRow});
    Ticks(100);
    EXPECT_EQ(timeouts(), 0);
}

// A press on the box raises EditRequest before anything else. If the list class handles it, the
// press ends there; if not, it goes on as a normal LeftDown.
TEST_F(TreeListScrollingTest, ACheckBoxPressAsksForAnEditFirst) {
    for (const bool answered : {false, true}) {
        ScrollList list;
        Make(list, 10);
        list.checkBoxes = true;
        list.handled = answered ? std::vector<Kind>{Kind::EditRequest} : std::vector<Kind>{};
        const int32_t y = list.m_layout.panes[0].rect.top + kRow + 5;
        Press(list, {3, y});
        EXPECT_EQ(list.Kinds(), answered ? std::vector<Kind>{Kind::EditRequest}
                                         : (std::vector<Kind>{Kind::EditRequest, Kind::LeftDown}))
            << answered;
        EXPECT_EQ(list.events.front().line, 1);
        Send(list, plat::WM_LBUTTONUP, {3, y});
        // Right of the box the press is an ordinary one.
        list.events.clear();
        Press(list, {150, y});
        EXPECT_EQ(list.Kinds(), std::vector<Kind>{Kind::LeftDown}) << answered;
        Send(list, plat::WM_LBUTTONUP, {150, y});
    }
}

TEST_F(TreeListScrollingTest, OnlyTheLossOfTheCaptureToAnotherWindowEndsAHold) {
    ScrollList list;
    Make(list, 1000);
    const plat::Point down = ZonePoint(list, Zone::LineDown);
    Press(list, down);
    Ticks(1);
    // The capture moving to the list itself and the loss of the focus leave the hold running.
    plat::SendMessage(list.GetHwnd(), plat::WM_CAPTURECHANGED, 0, list.GetHwnd().ToLParam());
    plat::SetFocus(Host());
    // With the first tick this makes 22, the tick of the second step after the pause. Losing the
    // focus ends a thumb drag but not a held button.
    Ticks(21);
    EXPECT_EQ(list.Top(), 2);
    EXPECT_EQ(list.m_autoScrollTimer, int32_t(Zone::LineDown));
    Send(list, plat::WM_LBUTTONUP, down);
    EXPECT_EQ(list.m_autoScrollTimer, 0);
}

TEST_F(TreeListScrollingTest, AWheelStepThatThrowsStillEndsTheTracking) {
    ScrollList list;
    Make(list, 1000);
    list.SetTopLine(100, -1);
    Point(list, Center(list.m_layout.panes[0].rect));
    list.throwOnScroll = true;
    bool handled = true;
    EXPECT_THROW(list.OnMouseWheel(plat::WM_MOUSEWHEEL, WheelDelta(120), 0, handled), std::runtime_error);
    EXPECT_EQ(list.m_thumbDrag, -1);
    // Switched off first, as SetTopLine raises the same event and would throw as well.
    list.throwOnScroll = false;
    list.SetTopLine(300, -1);
    ASSERT_FALSE(list.TopLineChanges().empty());
    EXPECT_FALSE(list.TopLineChanges().back().tracking) << "a program call after it is no wheel step";
}

}  // namespace
}  // namespace vuna::test
