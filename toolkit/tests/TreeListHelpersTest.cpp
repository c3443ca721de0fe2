/*
 * Exercises the tree list's free helper functions and small support types: scroll bar and column
 * geometry, the growing block array, the buffer recency list, event construction, scoped restore
 * objects and drawing or focus helpers. The table-driven tests build a small state, call one
 * helper per row and compare the result with hand-computed numbers, using the row name or input as
 * the failure label. Several tests first plant stale values, so that a field the helper resets can
 * be told from one it leaves alone. Keyboard state and the appearance manager are shared between
 * tests, so the tests that touch them reset them before and after. Rows usually start afresh, but
 * the buffer list rows run on one list and depend on their order.
 */
#include <climits>
#include <limits>
#include <stdexcept>
#include <vector>

#include "ToolkitTestSupport.h"
#include "platform/drawing/Brush.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "platform/drawing/Pen.h"
#include "platform/core/Styles.h"
#include "platform/drawing/Surface.h"
#include "platform/windows/Window.h"
#include "toolkit/CachedArray.h"
#include "toolkit/PaintBuffer.h"
#include "toolkit/RestoreSaved.h"
#include "toolkit/SelectionBlock.h"
#include "toolkit/TreeListEvent.h"
#include "toolkit/TreeListHelpers.h"
#include "toolkit/TreeListLayout.h"

namespace vuna::test {
namespace {

// Sets just the width and the stretch flag, which is stored as 0 or 1. For a stretch column the
// width is merely a starting value, since TreeListFitColumns replaces it.
TreeListColumn Column(int32_t width, bool stretch = false) {
    TreeListColumn c;
    c.width = width;
    c.stretch = stretch ? 1 : 0;
    return c;
}

// One pane of 100 x height pixels with its vertical bar shown, 16-pixel buttons.
struct PaneFixture {
    // Must stay declared before `pane`: members are initialised in declaration order, and the
    // reference is bound to an element of this layout's `panes`. Copying a fixture would leave the
    // copy's `pane` bound to the original's layout.
    TreeListLayout layout;
    TreeListPane& pane;
    // The comma expression in the initialiser adds the pane first and then binds the reference to
    // it, so `pane` refers to a live element before the body runs.
    PaneFixture(int32_t height, int64_t lines, int32_t visible, int64_t top)
        : pane((layout.panes.emplace_back(), layout.panes.back())) {
        layout.vScrollVisible = true;
        layout.scrollBarSize = 16;
        layout.scrollBarScale = 10;
        layout.lineCount = lines;
        // TreeListLayoutPaneScrollBar receives just the pane, so it reaches the bar size, line
        // count and split settings through this back pointer.
        pane.layout = &layout;
        pane.rect = {0, 0, 100, height};
        pane.visibleLines = visible;
        pane.topLine = top;
        // What an earlier layout left; a list that fits keeps it.
        pane.thumbTravel = 77;
        // Planted together with the travel of 77. The rows where the lines fit expect both values
        // back unchanged, which shows that this path returns without computing a new travel or
        // thumb mode.
        pane.thumbProportional = true;
    }
};

TEST(TreeListGeometry, PaneScrollBarClampsTheTopAndSizesTheThumb) {
    struct Case {
        const char* name;
        int32_t height;  // track = height - 32
        int64_t lines;
        int32_t visible;
        int64_t top;
        int64_t wantTop;
        plat::Rect wantThumb;
        // For a proportional thumb this is the whole track length, 200 here. For a fixed thumb it
        // is the track less the thumb, 20 - 16 = 4, and the offset is the top line's share of the
        // last top: 495 of 990 gives 2, so the thumb starts at 18.
        int32_t wantTravel;
        bool wantProportional;
    };
    const Case cases[] = {
        {"fewer lines than fit", 232, 5, 10, 3, 0, {100, 16, 116, 216}, 77, true},
        {"as many lines as fit", 232, 10, 10, 4, 0, {100, 16, 116, 216}, 77, true},
        {"proportional, first line", 232, 100, 20, 0, 0, {100, 16, 116, 56}, 200, true},
        {"proportional, middle", 232, 100, 20, 40, 40, {100, 96, 116, 136}, 200, true},
        {"proportional, last top", 232, 100, 20, 80, 80, {100, 176, 116, 216}, 200, true},
        {"top beyond the end", 232, 100, 20, 95, 80, {100, 176, 116, 216}, 200, true},
        {"negative top", 232, 100, 20, -4, 0, {100, 16, 116, 56}, 200, true},
        // 20-pixel track: a proportional thumb would be 0 long, so it is one button.
        {"short track, first", 52, 1000, 10, 0, 0, {100, 16, 116, 32}, 4, false},
        {"short track, half", 52, 1000, 10, 495, 495, {100, 18, 116, 34}, 4, false},
        {"short track, last", 52, 1000, 10, 990, 990, {100, 20, 116, 36}, 4, false},
    };
    for (const Case& c : cases) {
        PaneFixture f(c.height, c.lines, c.visible, c.top);
        // Writes its results into the pane, including the clamped top line, so every expectation
        // below reads the pane and none reads a return value.
        TreeListLayoutPaneScrollBar(f.pane);
        EXPECT_EQ(f.pane.topLine, c.wantTop) << c.name;
        // The strip and the buttons are the same for every row of a given height: they depend on
        // the pane rectangle and the bar size, not on the lines. The strip lies outside the pane,
        // starting at its right edge, 100.
        EXPECT_EQ(f.pane.scrollStrip, (plat::Rect{100, 0, 116, c.height})) << c.name;
        EXPECT_EQ(f.pane.upButtonRect, (plat::Rect{100, 0, 116, 16})) << c.name;
        EXPECT_EQ(f.pane.downButtonRect, (plat::Rect{100, c.height - 16, 116, c.height})) << c.name;
        EXPECT_EQ(f.pane.trackRect, (plat::Rect{100, 16, 116, c.height - 16})) << c.name;
        EXPECT_EQ(f.pane.thumbRect, c.wantThumb) << c.name;
        EXPECT_EQ(f.pane.thumbTravel, c.wantTravel) << c.name;
        EXPECT_EQ(f.pane.thumbProportional, c.wantProportional) << c.name;
    }
}

// The split box sits at the top of the strip and pushes the up button down by its height. The down
// button does not move, so the track pays for it: 232 - 9 - 32 = 191 pixels instead of 200. With
// splitting off the configured height of 9 must be ignored and the box is an empty rectangle.
TEST(TreeListGeometry, PaneScrollBarLeavesRoomForTheSplitBoxOnlyWhenSplitting) {
    for (const bool split : {false, true}) {
        PaneFixture f(232, 100, 20, 0);
        f.layout.splitBoxHeight = 9;
        f.layout.splitEnabled = split;
        TreeListLayoutPaneScrollBar(f.pane);
        const int32_t h = split ? 9 : 0;
        EXPECT_EQ(f.pane.splitBoxRect, (plat::Rect{100, 0, 116, h})) << split;
        EXPECT_EQ(f.pane.upButtonRect, (plat::Rect{100, h, 116, h + 16})) << split;
        EXPECT_EQ(f.pane.trackRect.Height(), 200 - h) << split;
    }
    // Hidden vertical bars have no strip at all.
    PaneFixture hidden(232, 100, 20, 0);
    hidden.layout.vScrollVisible = false;
    TreeListLayoutPaneScrollBar(hidden.pane);
    EXPECT_TRUE(hidden.pane.scrollStrip.IsEmpty());
}

// Stretch columns share equally what remains after the fixed widths are taken from the client
// width. In the first row 300 - 200 = 100 is split among three, giving 33 each. The left-over
// pixel goes to no column, so the widths add up to 299 while columnsWidth is still 300.
TEST(TreeListGeometry, FitColumnsSharesWhatTheFixedColumnsLeave) {
    struct Case {
        const char* name;
        int32_t inner;
        bool vBar;
        std::vector<TreeListColumn> columns;
        // The client width less a visible vertical bar, not the sum of the columns. The row
        // without a stretch column shows the difference: 300 - 16 = 284, although its columns add
        // up to 600 and keep their widths.
        int32_t wantColumnsWidth;
        std::vector<int32_t> wantWidths;
    };
    // The old width of a stretch column must not enter the sum of fixed widths; the INT_MAX entry
    // would overflow it. The share is not clamped at zero either: two fixed columns of 200 in a
    // client of 300 leave the stretch column at -100.
    const Case cases[] = {
        {"three stretch, 100 left",
         300,
         false,
         {Column(100), Column(INT_MAX, true), Column(100), Column(0, true), Column(5, true)},
         300,
         {100, 33, 100, 33, 33}},
        {"the vertical bar takes its thickness",
         300,
         true,
         {Column(100), Column(100), Column(1, true)},
         284,
         {100, 100, 84}},
        {"fixed columns wider than the client",
         300,
         false,
         {Column(200), Column(200), Column(1, true)},
         300,
         {200, 200, -100}},
        {"no stretch column", 300, true, {Column(100), Column(500)}, 284, {100, 500}},
    };
    for (const Case& c : cases) {
        TreeListLayout layout;
        // The rectangle starts at x = 10, so a helper that took its right edge for the width would
        // come out 10 too large in every row.
        layout.innerRect = {10, 0, 10 + c.inner, 50};
        layout.vScrollVisible = c.vBar;
        layout.scrollBarSize = 16;
        layout.columns = c.columns;
        TreeListFitColumns(layout);
        EXPECT_EQ(layout.columnsWidth, c.wantColumnsWidth) << c.name;
        std::vector<int32_t> widths;
        for (const TreeListColumn& col : layout.columns) widths.push_back(col.width);
        EXPECT_EQ(widths, c.wantWidths) << c.name;
        // Wrapping the literal in std::string makes this a comparison of characters; comparing two
        // char pointers would compare addresses.
        EXPECT_EQ(TreeListHasStretchColumn(layout), c.name != std::string("no stretch column")) << c.name;
    }
}

// The count passed to TreeListColumnsWidth is limited to the existing columns: a negative count
// gives 0, and one past the end gives the full 60, even INT_MAX.
TEST(TreeListGeometry, ColumnEdgesSumOnlyTheColumnsThatExist) {
    TreeListLayout layout;
    layout.columns = {Column(10), Column(20), Column(30)};
    layout.lineHeight = 18;
    layout.hScrollPos = 7;
    const std::pair<int32_t, int32_t> edges[] = {{-3, 0}, {0, 0},  {1, 10},      {2, 30},
                                                 {3, 60}, {4, 60}, {INT_MAX, 60}};
    for (const auto& [n, want] : edges) {
        EXPECT_EQ(TreeListColumnsWidth(layout, n), want) << n;
    }
    // The left edge is the width of the columns before the span, 10, and the right edge adds
    // columns 1 and 2: 10 + 20 + 30 = 60. The last argument asks for scrolled coordinates, which
    // moves both edges left by hScrollPos, 60 - 7 = 53, and leaves the height alone.
    EXPECT_EQ(TreeListColumnSpanRect(layout, 1, 2, false), (plat::Rect{10, 0, 60, 18}));
    EXPECT_EQ(TreeListColumnSpanRect(layout, 1, 2, true), (plat::Rect{3, 0, 53, 18}));
}

// A point on a pane's vertical strip yields that pane's index. The horizontal bar belongs to no
// single pane, so a point on it yields the active pane, 1 here. Anywhere else, the list body
// included, the answer is -1.
TEST(TreeListGeometry, PaneFromPointFindsTheScrollBarUnderThePoint) {
    TreeListLayout layout;
    layout.activePane = 1;
    layout.hScrollRect = {0, 200, 300, 216};
    for (int32_t i = 0; i < 2; ++i) {
        TreeListPane& pane = layout.panes.emplace_back();
        pane.index = i;
        // The strips cover y 0 to 96 and 100 to 196, so there is a gap between the panes that must
        // belong to neither.
        pane.scrollStrip = {300, i * 100, 316, i * 100 + 96};
    }
    struct Case {
        bool hBar;
        plat::Point point;
        int32_t want;
    };
    // Right and bottom edges are exclusive: x = 315 and y = 95 hit pane 0, while x = 316 or y = 96
    // miss. With the horizontal bar hidden, its rectangle is still set but must not be hit.
    const Case cases[] = {
        {true, {0, 200}, 1},   {true, {299, 215}, 1}, {true, {150, 208}, 1},  {false, {150, 208}, -1},
        {true, {300, 0}, 0},   {true, {315, 95}, 0},  {true, {316, 50}, -1},  {true, {305, 96}, -1},
        {true, {305, 100}, 1}, {true, {50, 50}, -1},  {true, {300, 216}, -1},
    };
    for (const Case& c : cases) {
        layout.hScrollVisible = c.hBar;
        EXPECT_EQ(TreeListPaneFromPoint(layout, c.point), c.want)
            << c.point.x << "," << c.point.y << " " << c.hBar;
    }
}

// The inset and bar thickness are given for 96 DPI and scaled with rounding: at 120 DPI the inset
// is 6 * 120 / 96 = 7.5, which becomes 8, and the bar is 16 * 120 / 96 = 20. The line and header
// heights are expected to be the same at every DPI.
TEST(TreeListGeometry, InitialLayoutScalesByTheScreenDpi) {
    AppearanceManager::Shutdown();
    struct Case {
        int32_t dpi, inset, bar;
    };
    for (const Case c : {Case{96, 6, 16}, Case{144, 9, 24}, Case{120, 8, 20}}) {
        // Has to come before InitTreeListLayout, which takes its scale from the screen DPI held by
        // the shared manager.
        AppearanceManager::GetInstance().GetScreenDpi().Force(c.dpi);
        TreeListLayout layout;
        // This column and the line height of 7 are leftovers that initialisation must discard, so
        // it can also be used on a layout that has been in use.
        layout.columns.push_back(Column(5));
        layout.lineHeight = 7;
        InitTreeListLayout(layout);
        EXPECT_EQ(layout.cellInset, c.inset) << c.dpi;
        EXPECT_EQ(layout.scrollBarSize, c.bar) << c.dpi;
        EXPECT_EQ(layout.splitBoxHeight, 0) << c.dpi;
        EXPECT_TRUE(layout.columns.empty());
        EXPECT_TRUE(layout.panes.empty());
        EXPECT_EQ(layout.lineHeight, 32);
        EXPECT_EQ(layout.headerHeight, 36);
        EXPECT_EQ(layout.averageCharWidth, -1);
        EXPECT_TRUE(layout.headerVisible);
        EXPECT_TRUE(layout.hScrollDirty);
    }
    AppearanceManager::Shutdown();
}

// Reads the storage directly and without a bounds check, so `upTo` must not exceed the capacity.
// After Clear the item pointer is null and nothing but 0 is valid.
std::vector<int64_t> Firsts(const CachedArray<SelectionBlock, 128>& a, uint64_t upTo) {
    std::vector<int64_t> out;
    for (uint64_t i = 0; i < upTo; ++i) out.push_back(a.m_items[i].first);
    return out;
}

// Fills the first allocation to exactly 128 entries, then adds one more to force a growth to 256.
// Unused slots must read as zero after both the first allocation and the growth.
TEST(CachedArrayTest, GrowsFrom128ByDoublingZeroFilledAndInOrder) {
    CachedArray<SelectionBlock, 128> a;
    const SelectionBlock one{7, 8};
    ASSERT_NE(InsertArrayEntries(a, &one, 0, 1), nullptr);
    EXPECT_EQ(a.m_capacity, 128u);
    EXPECT_EQ(a.m_count, 1u);
    for (uint64_t i = 1; i < a.m_capacity; ++i) {
        ASSERT_EQ(a.m_items[i].first, 0) << i;
        ASSERT_EQ(a.m_items[i].last, 0) << i;
    }
    for (int64_t i = 1; i < 128; ++i) {
        const SelectionBlock b{100 + i, 100 + i};
        // Passing m_count as the index appends. After the loop the array holds 7 followed by 101
        // to 227.
        InsertArrayEntries(a, &b, a.m_count, 1);
    }
    EXPECT_EQ(a.m_capacity, 128u);
    // The 129th entry, inserted at the front: everything moves up by one.
    const SelectionBlock front{-5, -5};
    SelectionBlock* at = InsertArrayEntries(a, &front, 0, 1);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at, a.m_items);
    EXPECT_EQ(a.m_capacity, 256u);
    EXPECT_EQ(a.m_count, 129u);
    EXPECT_EQ(Firsts(a, 4), (std::vector<int64_t>{-5, 7, 101, 102}));
    // The last appended entry was at index 127; it is now at 128, so nothing was lost while the
    // entries were both moved to larger storage and shifted.
    EXPECT_EQ(a.m_items[128].first, 227);
    for (uint64_t i = a.m_count; i < a.m_capacity; ++i) {
        ASSERT_EQ(a.m_items[i].first, 0) << i;
    }
    // Several in the middle, taken from the array itself.
    at = InsertArrayEntries(a, a.m_items + 1, 2, 3);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(a.m_count, 132u);
    EXPECT_EQ(Firsts(a, 7), (std::vector<int64_t>{-5, 7, 7, 101, 102, 101, 102}));
    a.Clear();
    EXPECT_EQ(a.m_items, nullptr);
    EXPECT_EQ(a.m_capacity, 0u);
    EXPECT_EQ(a.m_count, 0u);
}

// A refused insertion returns null and leaves the count, capacity, storage address and contents as
// they were, so callers can go on using the old blocks.
TEST(CachedArrayTest, AnInsertionThatCannotBeMadeLeavesTheBlocks) {
    CachedArray<SelectionBlock, 128> a;
    const SelectionBlock blocks[] = {{1, 2}, {4, 5}};
    ASSERT_NE(InsertArrayEntries(a, blocks, 0, 2), nullptr);
    const SelectionBlock* items = a.m_items;
    struct Case {
        const char* name;
        uint64_t index, n;
    };
    // The first request wraps the count when added to the 2 entries present. The second gives a
    // count that fits in 64 bits, so it has to be refused for its size in memory. Index 2 would
    // append, which makes 3 the first invalid index. `blocks` has two elements, so the huge
    // requests must be refused before the source is read.
    const Case cases[] = {
        {"the count would overflow", 0, std::numeric_limits<uint64_t>::max()},
        {"more than memory can address", 1, uint64_t(1) << 60},
        {"an index past the end", 3, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InsertArrayEntries(a, blocks, c.index, c.n), nullptr) << c.name;
        EXPECT_EQ(a.m_count, 2u) << c.name;
        EXPECT_EQ(a.m_capacity, 128u) << c.name;
        EXPECT_EQ(a.m_items, items) << c.name;
        EXPECT_EQ(Firsts(a, 2), (std::vector<int64_t>{1, 4})) << c.name;
    }
}

// Buffers a (tail) .. c (head); the order read from the tail along `next`.
struct BufferList {
    PaintBuffer a, b, c, stranger;
    PaintBuffer* tail = nullptr;
    PaintBuffer* head = nullptr;
    uint64_t count = 0;
    // Chains the buffers from least to most recently used and sets both ends. The count is added
    // to and never reset, so call this once per list. The pointers must not be null, and the list
    // does not own the buffers.
    void Link(std::initializer_list<PaintBuffer*> order) {
        PaintBuffer* previous = nullptr;
        for (PaintBuffer* p : order) {
            p->previous = previous;
            p->next = nullptr;
            if (previous)
                previous->next = p;
            else
                tail = p;
            previous = p;
            ++count;
        }
        head = previous;
    }
    std::vector<PaintBuffer*> Order() const {
        std::vector<PaintBuffer*> out;
        for (PaintBuffer* p = tail; p; p = p->next) {
            out.push_back(p);
            // Ends the walk after 11 entries, so links that form a ring give a failed comparison
            // instead of an endless loop.
            if (out.size() > 10) break;
        }
        return out;
    }
    // Follows `previous` from the head but inserts at the front, so the result is in the same
    // tail-to-head order as Order(). One expected vector can then check both link directions.
    std::vector<PaintBuffer*> Backwards() const {
        std::vector<PaintBuffer*> out;
        for (PaintBuffer* p = head; p; p = p->previous) {
            out.insert(out.begin(), p);
            if (out.size() > 10) break;
        }
        return out;
    }
};

// The moved buffer ends up at `head`, the most recently used end, while `tail` remains the least
// recently used.
TEST(PaintBufferListTest, MovingABufferMakesItTheMostRecentlyUsed) {
    BufferList l;
    l.Link({&l.a, &l.b, &l.c});
    using V = std::vector<PaintBuffer*>;
    struct Case {
        const char* name;
        PaintBuffer* moved;
        V want;
    };
    // Each row starts from the order the row before it left: a b c becomes b c a, then moving c,
    // by now in the middle, gives b a c. Adding or reordering rows changes what the later ones
    // expect.
    const Case cases[] = {
        {"the least recently used", &l.a, {&l.b, &l.c, &l.a}},
        {"one in the middle", &l.c, {&l.b, &l.a, &l.c}},
        {"the head already", &l.c, {&l.b, &l.a, &l.c}},
        {"null", nullptr, {&l.b, &l.a, &l.c}},
        {"not in the list", &l.stranger, {&l.b, &l.a, &l.c}},
    };
    for (const Case& c : cases) {
        // Both end pointers are updated in the caller: moving the first buffer must advance `tail`
        // to its successor as well as set `head`. A null or foreign buffer must change nothing.
        MoveBufferToLruTail(l.tail, l.head, l.count, c.moved);
        EXPECT_EQ(l.Order(), c.want) << c.name;
        EXPECT_EQ(l.Backwards(), c.want) << c.name;
        EXPECT_EQ(l.count, 3u) << c.name;
        EXPECT_EQ(l.tail, c.want.front()) << c.name;
        EXPECT_EQ(l.head, c.want.back()) << c.name;
    }
    EXPECT_EQ(l.stranger.next, nullptr);
    EXPECT_EQ(l.stranger.previous, nullptr);
}

// With a single buffer, unlinking and relinking could leave an end null or make the buffer point
// at itself; all four pointers are checked for that.
TEST(PaintBufferListTest, TheOnlyMemberStaysHeadAndTail) {
    BufferList l;
    l.Link({&l.a});
    MoveBufferToLruTail(l.tail, l.head, l.count, &l.a);
    EXPECT_EQ(l.tail, &l.a);
    EXPECT_EQ(l.head, &l.a);
    EXPECT_EQ(l.count, 1u);
    EXPECT_EQ(l.a.next, nullptr);
    EXPECT_EQ(l.a.previous, nullptr);
}

// The simulated key state outlives a test, so it is cleared on both sides: a key left down by one
// test would change the events made by the next.
class ModifierKeys : public ::testing::Test {
protected:
    void SetUp() override { plat::ResetKeyState(); }
    void TearDown() override { plat::ResetKeyState(); }
};

TEST_F(ModifierKeys, AltIsDownWithAltOrWithAltGr) {
    struct Case {
        std::vector<uint32_t> down;
        bool alt;
    };
    // AltGr shows up as right Alt together with left Ctrl, and must still count as Alt. Left Ctrl
    // alone must not.
    const Case cases[] = {
        {{}, false},
        {{plat::VK_MENU}, true},
        {{plat::VK_RMENU, plat::VK_LCONTROL}, true},
        {{plat::VK_LCONTROL}, false},
        {{plat::VK_RCONTROL}, false},
        {{plat::VK_SHIFT}, false},
    };
    for (const Case& c : cases) {
        plat::ResetKeyState();
        for (const uint32_t vk : c.down) plat::SetKeyDown(vk, true);
        EXPECT_EQ(IsAltKeyDown(), c.alt) << c.down.size();
        // A default-constructed event samples the modifier keys itself, so the keys have to be set
        // before it is created.
        const TreeListEvent sampled;
        EXPECT_EQ(sampled.alt, c.alt) << c.down.size();
    }
}

// Runs each of the six makers on a stale record and checks every field listed in Want, so a field
// the maker does not own must come back at its default: -1 for line, columns and icons, 0 for
// pane, value and detail, null for text and data.
TEST_F(ModifierKeys, EveryEventMakerFillsItsOwnFields) {
    // Shift and Ctrl are held for the whole test, so every finished event must report both, and
    // Alt must stay false.
    plat::SetKeyDown(plat::VK_SHIFT, true);
    plat::SetKeyDown(plat::VK_CONTROL, true);
    int payload = 0;
    // Each member has a distinct value, apart from small indexes, so that swapped fields in the
    // context maker show up. iconFromRight is 0, a valid index that must not be mistaken for the
    // default of -1.
    TreeListHitInfo hit;
    hit.clientPoint = {3, 4};
    hit.screenPoint = {103, 204};
    hit.line = 12;
    hit.column = 2;
    hit.columnId = 20;
    hit.pane = 1;
    hit.iconFromRight = 0;
    hit.iconFromLeft = 1;
    const plat::Rect item{1, 2, 3, 4};
    const plat::Rect kept{9, 9, 9, 9};
    const char16_t* text = u"edited";

    struct Want {
        const char* name;
        TreeListEvent event;
        TreeListEventKind kind;
        plat::Point client, screen;
        int32_t value;
        void* data;
        int64_t line;
        int32_t column, columnId, pane, fromRight, fromLeft;
        const char16_t* text;
        int32_t detail;
        plat::Rect itemRect;
    };
    // Every record starts dirty, with the kept rectangle, so that each maker must reset what it
    // does not set and leave the rectangle unless it writes one.
    auto dirty = [&] {
        TreeListEvent e;
        e.kind = TreeListEventKind::Closing;
        e.clientPoint = {77, 77};
        e.value = 77;
        e.line = 77;
        e.pane = 77;
        e.text = u"stale";
        e.detail = 77;
        e.itemRect = kept;
        e.extra[5] = 1;
        e.listIndex = 3;
        e.otherLine = 5;
        e.otherColumn = 6;
        e.tracking = e.tracking2 = e.tabForward = e.tabBackward = true;
        return e;
    };
    // Holds copies of the finished events, so the checks run in one loop at the end. The payload
    // and text they point to are not copied and must outlive the vector.
    std::vector<Want> wants;
    {
        TreeListEvent e = dirty();
        MakeTreeListEvent(e, TreeListEventKind::KeyLeft, &payload);
        wants.push_back({"plain",
                         e,
                         TreeListEventKind::KeyLeft,
                         {},
                         {},
                         0,
                         &payload,
                         -1,
                         -1,
                         -1,
                         0,
                         -1,
                         -1,
                         nullptr,
                         0,
                         kept});
    }
    {
        TreeListEvent e = dirty();
        MakeTreeListValueEvent(e, TreeListEventKind::KeyDown, 121);
        wants.push_back({"value",
                         e,
                         TreeListEventKind::KeyDown,
                         {},
                         {},
                         121,
                         nullptr,
                         -1,
                         -1,
                         -1,
                         0,
                         -1,
                         -1,
                         nullptr,
                         0,
                         kept});
    }
    {
        TreeListEvent e = dirty();
        MakeTreeListContextEvent(e, TreeListEventKind::RightUp, hit);
        wants.push_back({"context",
                         e,
                         TreeListEventKind::RightUp,
                         {3, 4},
                         {103, 204},
                         0,
                         nullptr,
                         12,
                         2,
                         20,
                         1,
                         0,
                         1,
                         nullptr,
                         0,
                         kept});
    }
    {
        TreeListEvent e = dirty();
        // The arguments after the rectangle are pane, line, column and column id. The line of 1 <<
        // 40 does not fit in 32 bits, so it would be damaged by any narrowing on the way. This is
        // the one maker here that writes itemRect.
        MakeTreeListItemEvent(e, TreeListEventKind::EditEnded, item, 2, 1ll << 40, 3, 30);
        wants.push_back({"item",
                         e,
                         TreeListEventKind::EditEnded,
                         {},
                         {},
                         0,
                         nullptr,
                         1ll << 40,
                         3,
                         30,
                         2,
                         -1,
                         -1,
                         u"",
                         0,
                         item});
    }
    {
        TreeListEvent e = dirty();
        MakeTreeListTextEvent(e, TreeListEventKind::EditChanged, text, 1, 8, 0, 5);
        wants.push_back({"text",
                         e,
                         TreeListEventKind::EditChanged,
                         {},
                         {},
                         0,
                         nullptr,
                         8,
                         0,
                         5,
                         1,
                         -1,
                         -1,
                         text,
                         0,
                         kept});
    }
    {
        TreeListEvent e = dirty();
        MakeTreeListDetailEvent(e, TreeListEventKind::EditEnded, 0x123456, 1, 9, 4, -1);
        wants.push_back({"detail",
                         e,
                         TreeListEventKind::EditEnded,
                         {},
                         {},
                         0,
                         nullptr,
                         9,
                         4,
                         -1,
                         1,
                         -1,
                         -1,
                         nullptr,
                         0x123456,
                         kept});
    }
    for (const Want& w : wants) {
        const TreeListEvent& e = w.event;
        EXPECT_EQ(e.kind, w.kind) << w.name;
        EXPECT_EQ(e.clientPoint, w.client) << w.name;
        EXPECT_EQ(e.screenPoint, w.screen) << w.name;
        EXPECT_EQ(e.value, w.value) << w.name;
        EXPECT_EQ(e.data, w.data) << w.name;
        EXPECT_EQ(e.line, w.line) << w.name;
        EXPECT_EQ(e.column, w.column) << w.name;
        EXPECT_EQ(e.columnId, w.columnId) << w.name;
        EXPECT_EQ(e.pane, w.pane) << w.name;
        EXPECT_EQ(e.iconFromRight, w.fromRight) << w.name;
        EXPECT_EQ(e.iconFromLeft, w.fromLeft) << w.name;
        // Text that starts with the terminator is compared by content, because equal literals in
        // different places need not share an address. Other text is compared by pointer, which
        // requires the maker to pass on the caller's pointer without copying the characters.
        if (w.text && w.text[0] == 0) {
            ASSERT_NE(e.text, nullptr) << w.name;
            EXPECT_EQ(e.text[0], u'\0') << w.name;
        } else {
            EXPECT_EQ(e.text, w.text) << w.name;
        }
        EXPECT_EQ(e.detail, w.detail) << w.name;
        EXPECT_EQ(e.itemRect, w.itemRect) << w.name;
        EXPECT_EQ(e.extra, (std::array<uint8_t, 64>{})) << w.name;
        EXPECT_EQ(e.listIndex, 0) << w.name;
        EXPECT_EQ(e.otherLine, -1) << w.name;
        EXPECT_EQ(e.otherColumn, -1) << w.name;
        EXPECT_TRUE(e.shift && e.ctrl) << w.name;
        EXPECT_FALSE(e.alt) << w.name;
        EXPECT_FALSE(e.tracking || e.tracking2 || e.tabForward || e.tabBackward) << w.name;
    }
}

// Restoring happens in the destructor, so it also runs when an exception unwinds the scope, before
// the handler is entered. Nested savers undo in reverse order.
TEST(RestoreSavedTest, PutsTheValueBackHoweverTheScopeEnds) {
    bool busy = false;
    int32_t source = 1;
    try {
        RestoreSavedBool flag(busy, true);
        // Without a second argument the current value, 1, is saved and left in place; the later
        // change to 3 is what gets undone.
        RestoreSavedInt scroll(source);
        source = 3;
        EXPECT_TRUE(busy);
        throw std::runtime_error("left early");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(busy);
    EXPECT_EQ(source, 1);
    {
        RestoreSavedBool outer(busy, true);
        {
            // Saves the true set by `outer`, so leaving this scope gives true again and not the
            // original false.
            RestoreSavedBool inner(busy, false);
            EXPECT_FALSE(busy);
        }
        EXPECT_TRUE(busy);
    }
    EXPECT_FALSE(busy);
}

TEST(GdiHelpers, APairDeletesWhatItCanAndKeepsItsKey) {
    GdiObjectPair pair;
    pair.key = 0x00FF00;
    pair.first = plat::CreateSolidBrush(0x00FF00);
    pair.second = plat::CreatePen(0, 1, 0x00FF00);
    // The handles are copied because DeleteGdiObjectPair clears the pair's members, and the copies
    // are needed to show that the objects themselves are gone.
    const plat::HBrush brush = pair.first;
    const plat::HPen pen = pair.second;
    DeleteGdiObjectPair(pair);
    EXPECT_FALSE(pair.first);
    EXPECT_FALSE(pair.second);
    EXPECT_EQ(pair.key, 0x00FF00);
    // Both are gone: deleting them again fails.
    EXPECT_FALSE(plat::DeleteObject(brush));
    EXPECT_FALSE(plat::DeleteObject(pen));

    // A handle that names no object cannot be deleted and stays.
    pair.first = plat::HBrush::FromValue(0x7FFFFFFFFFFFull);
    pair.second = plat::CreatePen(0, 1, 0);
    // The failure on the first handle must not stop the second from being deleted. A member is
    // cleared only when its deletion succeeded.
    DeleteGdiObjectPair(pair);
    EXPECT_EQ(pair.first, plat::HBrush::FromValue(0x7FFFFFFFFFFFull));
    EXPECT_FALSE(pair.second);
}

TEST(GdiHelpers, HalftoneBrushPaintsACheckerAndLinesEndBeforeTheirLastPoint) {
    plat::Surface surface({8, 8}, plat::RGB(0, 0, 255));
    plat::DeviceContext dc(surface);
    dc.SetTextColor(plat::RGB(0, 0, 0));
    dc.SetBkColor(plat::RGB(255, 255, 255));
    const plat::HBrush brush = CreateHalftoneBrush();
    ASSERT_TRUE(brush);
    dc.FillRect({0, 0, 8, 8}, brush);
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            // Diagonal neighbours match and horizontal neighbours differ, which together describe
            // a checker of single pixels. The modulo compares the last row and column with the
            // first; the pattern continues across that edge because 8 is even.
            EXPECT_EQ(dc.GetPixel(x, y), dc.GetPixel((x + 1) % 8, (y + 1) % 8)) << x << "," << y;
            EXPECT_NE(dc.GetPixel(x, y), dc.GetPixel((x + 1) % 8, y)) << x << "," << y;
        }
    }
    EXPECT_TRUE(plat::DeleteObject(brush));

    plat::Surface lines({10, 4}, plat::RGB(255, 255, 255));
    plat::DeviceContext ldc(lines);
    const plat::HPen pen = plat::CreatePen(0, 1, plat::RGB(0, 0, 0));
    const plat::HPen old = ldc.SelectObject(pen);
    // The arguments are the row, then the start and end x. The end is exclusive, so pixels 3 to 6
    // of row 2 are black and pixel 7 stays white.
    DrawHorizontalLine(2, 3, 7, ldc);
    // The previous pen goes back before the deletion, following the GDI rule that an object must
    // not be deleted while it is selected into a context.
    ldc.SelectObject(old);
    plat::DeleteObject(pen);
    for (int32_t x = 0; x < 10; ++x) {
        EXPECT_EQ(ldc.GetPixel(x, 2), x >= 3 && x < 7 ? plat::RGB(0, 0, 0) : plat::RGB(255, 255, 255)) << x;
        EXPECT_EQ(ldc.GetPixel(x, 1), plat::RGB(255, 255, 255)) << x;
    }
}

// Both helpers take a saved origin along with the context it belongs to. The first holds the
// context itself; the second holds the address of a context pointer and reads it when restoring,
// so it notices that the pointer has been nulled in the meantime.
TEST(GdiHelpers, ViewportOriginsGoBackOnTheirContext) {
    plat::Surface surface({4, 4});
    plat::DeviceContext dc(surface);
    dc.SetViewportOrgEx(-20, 5, nullptr);
    RestoreViewportOrigin({3, 4, &dc});
    EXPECT_EQ(dc.GetViewportOrg(), (plat::Point{3, 4}));
    plat::DeviceContext* holder = &dc;
    RestoreViewportOriginOfDC({-1, -2, &holder});
    EXPECT_EQ(dc.GetViewportOrg(), (plat::Point{-1, -2}));
    holder = nullptr;
    RestoreViewportOriginOfDC({8, 8, &holder});  // no context any more: nothing to do
    RestoreViewportOrigin({8, 8, nullptr});
    EXPECT_EQ(dc.GetViewportOrg(), (plat::Point{-1, -2}));
}

class FocusHelper : public plat::test::ActiveWindowTest {};

// Neither a destroyed window's handle nor an empty one may take the focus away from the window
// that has it.
TEST_F(FocusHelper, FocusGoesOnlyToALiveWindow) {
    plat::Window a, b;
    ASSERT_TRUE(a.Create(Host(), {0, 0, 20, 20}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
    ASSERT_TRUE(b.Create(Host(), {30, 0, 50, 20}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
    plat::SetFocus(a.GetHwnd());
    // The handle is copied while the window still exists, which gives a value that was once valid
    // but names no window after DestroyWindow.
    const plat::Hwnd stale = b.GetHwnd();
    plat::DestroyWindow(stale);
    FocusWindowIfValid(stale);
    FocusWindowIfValid({});
    EXPECT_EQ(plat::GetFocus(), a.GetHwnd());
    // A live window must actually receive the focus; without this half, a helper that did nothing
    // would pass.
    plat::Window c;
    ASSERT_TRUE(c.Create(Host(), {60, 0, 80, 20}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
    FocusWindowIfValid(c.GetHwnd());
    EXPECT_EQ(plat::GetFocus(), c.GetHwnd());
}

}  // namespace
}  // namespace vuna::test
