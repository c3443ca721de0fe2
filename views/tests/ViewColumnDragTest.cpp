/*
 * Drags column edges in the header with mouse messages and checks how the widths of the
 * neighbouring columns answer. A case resets the columns, paints, notes the widths, drags, and
 * compares the differences, so the expectations do not depend on font sizes. One test uses the
 * four normal columns, where the total width may change; the other adds a stretch column, where it
 * may not.
 */
#include <climits>
#include <numeric>

#include "ViewFixture.h"
#include "platform/Capture.h"
#include "platform/Input.h"
#include "platform/MessageParams.h"

namespace vuna::test {
namespace {

using View = CLargeFileView;

class ViewColumnDragTest : public ViewFixture {
protected:
    // The program's metrics give the header its height.
    void SetUp() override {
        ViewFixture::SetUp();
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
    }
    const TreeListLayout& Layout() const { return view->Layout(); }
    // Finds a column by its id, so the tests can name a column by kind and still drag by position;
    // -1 if there is none.
    int32_t IndexOf(int32_t kind) const {
        const auto& columns = Layout().columns;
        for (size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].id == kind) return int32_t(i);
        }
        return -1;
    }
    std::vector<int32_t> Widths() const {
        std::vector<int32_t> widths;
        for (const TreeListColumn& c : Layout().columns) widths.push_back(c.width);
        return widths;
    }
    // Paints at once and drains the queue, so that the layout read next is the current one.
    void Repaint() {
        view->InvalidateAll();
        plat::UpdateWindow(view->GetHwnd());
        plat::test::Drain();
    }
    void Mouse(plat::MsgId msg, plat::Point p) {
        // The cursor is placed in screen coordinates and the message carries client coordinates,
        // so both describe the same point whichever the view reads.
        plat::SetCursorPos(plat::ClientToScreen(view->GetHwnd(), p));
        plat::SendMessage(view->GetHwnd(), msg, 1, plat::MakeLParam(p.x, p.y));
    }
    // Takes the right edge of the column in the header, moves it by each offset from where it was
    // taken in turn, and lets it go at the last.
    void Drag(int32_t column, const std::vector<int32_t>& moves) {
        const std::vector<int32_t> widths = Widths();
        // The edge is the sum of the widths up to and including the column, less the horizontal
        // scroll, in client coordinates. It is taken once, before the button goes down, so the
        // moves are offsets from the start and do not add up: {-30, 20, 0} ends where it began.
        // The list must not be empty, as its last entry is the place of release.
        const int32_t edge =
            std::accumulate(widths.begin(), widths.begin() + column + 1, 0) - Layout().hScrollPos;
        const int32_t y = Layout().headerRect.top + Layout().headerRect.Height() / 2;
        Mouse(plat::WM_LBUTTONDOWN, {edge, y});
        for (const int32_t move : moves) {
            // The pointer is 30 below the middle of the header during the drag, so the drag must
            // not depend on staying level with the edge.
            Mouse(plat::WM_MOUSEMOVE, {edge + move, y + 30});
        }
        Mouse(plat::WM_LBUTTONUP, {edge + moves.back(), y + 30});
        plat::test::Drain();
    }
};

// Marker | Line | Time | Content, each at what it shows; a drag moves one right edge. Changes are
// against the widths before the case, pre is a drag made first.
TEST_F(ViewColumnDragTest, TheNextColumnAbsorbsADragButNeverGoesBelowWhatItShows) {
    const std::string path = WriteLines("drag.log", 500, NumberedLine);
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    Repaint();
    ASSERT_FALSE(Layout().headerRect.IsEmpty());
    const int32_t marker = IndexOf(View::eColumn_Marker), number = IndexOf(View::eColumn_LineNumber),
                  time = IndexOf(View::eColumn_DeltaTime), content = IndexOf(View::eColumn_Content);
    // The change lists below are by position, so the order of the columns is fixed first.
    ASSERT_EQ(std::vector<int32_t>({marker, number, time, content}), std::vector<int32_t>({0, 1, 2, 3}));

    struct Step {
        int32_t column;
        std::vector<int32_t> moves;
    };
    struct Case {
        const char* name;
        std::vector<Step> drags;
        std::vector<int32_t> change;
    };
    // A column starts at its own width and can give way only by what it has taken beyond that. In
    // the two-drag case, narrowing by 30 hands 30 to the next column; widening by 50 takes those
    // 30 back and the other 20 make the total wider, hence {0, 20, 0, 0}. The column being dragged
    // may go below its own width, as the narrowing cases show.
    const Case cases[] = {
        {"a middle column widened: the next one is at its own width", {{number, {40}}}, {0, 40, 0, 0}},
        {"a middle column narrowed: the next one takes the room", {{number, {-8}}}, {0, -8, 8, 0}},
        {"the first column widened", {{marker, {25}}}, {25, 0, 0, 0}},
        {"out and back in one drag leaves the next column as it was", {{number, {-30, 20, 0}}}, {0, 0, 0, 0}},
        {"the next column gives back what it took", {{number, {-30}}, {number, {30}}}, {0, 0, 0, 0}},
        {"a drag that would push the next column below its width",
         {{number, {-30}}, {number, {50}}},
         {0, 20, 0, 0}},
        {"the column before the content widened: no line is cut", {{time, {60}}}, {0, 0, 60, 0}},
        {"the column before the content narrowed", {{time, {-5}}}, {0, 0, -5, 5}},
        {"the last column widened", {{content, {100}}}, {0, 0, 0, 100}},
        {"the last column narrowed", {{content, {-20}}}, {0, 0, 0, -20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the widths back, so a case does not inherit the drags of the one before.
        view->SetupColumns();
        Repaint();
        const std::vector<int32_t> before = Widths();
        for (int32_t i = 0; i < 4; ++i) {
            ASSERT_EQ(before[size_t(i)], view->OwnColumnWidth(i))
                << "column " << i << " starts at its own width";
        }
        for (const Step& d : c.drags) {
            Drag(d.column, d.moves);
        }
        const std::vector<int32_t> after = Widths();
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(after[i] - before[i], c.change[i]) << "column " << i;
        }
        EXPECT_EQ(Layout().columnsWidth, std::accumulate(after.begin(), after.end(), 0));
        // The mouse must be free again after the button is released.
        EXPECT_EQ(plat::GetCapture(), plat::Hwnd());
    }
}

// A stretch column behind the content is fitted to the client width whatever the drag.
TEST_F(ViewColumnDragTest, AStretchColumnFillsWhatTheDragLeaves) {
    // Short lines keep the content narrow, which leaves client width for the stretch column.
    const std::string path =
        WriteLines("stretch.log", 50, [](int64_t i) { return "short " + std::to_string(i); });
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    Repaint();
    struct Case {
        const char* name;
        int32_t kind;
        int32_t delta;
        std::vector<int32_t> change;
    };
    const Case cases[] = {
        {"a middle column widened", View::eColumn_LineNumber, 30, {0, 30, 0, 0}},
        {"a middle column narrowed", View::eColumn_LineNumber, -6, {0, -6, 6, 0}},
        {"the content narrowed: the stretch column grows", View::eColumn_Content, -20, {0, 0, 0, -20}},
        {"the content widened: the stretch column shrinks", View::eColumn_Content, 15, {0, 0, 0, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->SetupColumns();
        Repaint();
        view->AddColumn(u"", INT_MAX, 99, 0, -1, -1, 0);
        view->UpdateLayout(-1, false);
        Repaint();
        ASSERT_EQ(Layout().columns.size(), 5u);
        const std::vector<int32_t> before = Widths();
        // With the stretch column the total equals the client width, so it must be the same after
        // the drag.
        const int32_t client = Layout().columnsWidth;
        // The largest widening below is 30, so more than 40 keeps the stretch column from running
        // out.
        ASSERT_GT(before[4], 40) << "room for the stretch column";
        Drag(IndexOf(c.kind), {c.delta});
        const std::vector<int32_t> after = Widths();
        // The stretch column is checked through the total: when the content loses 20 and the sum
        // stays, it must have gained 20.
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(after[i] - before[i], c.change[i]) << "column " << i;
        }
        EXPECT_EQ(Layout().columnsWidth, client);
        EXPECT_EQ(std::accumulate(after.begin(), after.end(), 0), client);
    }
}

}  // namespace
}  // namespace vuna::test
