/*
 * Checks how the large-file view finds its place again when its content changes. The table test
 * calls the static translation alone, feeding it saved lines and line spans for three kinds of
 * change and comparing the new number and the approximate flag. The fixture test drives a real
 * view: it saves a position, moves away, restores, and reads back the focus line and the top line.
 */
#include "ViewFixture.h"

namespace vuna::test {
namespace {

using Span = CLargeFileView::LineSpan;

TEST(TranslateSavedLine, NumbersTheLineInTheNextContent) {
    struct Case {
        const char* name;
        int32_t kind;
        int64_t line;
        std::vector<Span> spans;
        int64_t expected;
        bool approximate;
    };
    const std::vector<Span> kept = {{10, 19}, {40, 44}, {100, 100}};
    const Case cases[] = {
        {"kept: inside the first span", 0, 3, kept, 13, false},
        {"kept: first of the second span", 0, 10, kept, 40, false},
        {"kept: the single line", 0, 15, kept, 100, false},
        {"kept: past every span", 0, 30, kept, 100, false},
        {"kept: no spans", 0, 7, {}, 7, false},
        {"removed: before every span", 3, 5, kept, 5, false},
        {"removed: after the first span", 3, 25, kept, 15, false},
        {"removed: inside a span moves before it", 3, 42, kept, 29, false},
        {"removed: inside the first span", 3, 12, kept, 9, false},
        {"removed: after all", 3, 200, kept, 184, false},
        {"selection: inside a span", 4, 42, kept, 12, false},
        {"selection: in a gap", 4, 30, kept, 10, true},
        {"selection: before all", 4, 2, kept, 0, true},
        {"selection: after all", 4, 500, kept, 16, true},
        {"selection: no spans", 4, 9, {}, 0, true},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so a call that leaves the flag unwritten
        // fails.
        bool approximate = !c.approximate;
        EXPECT_EQ(CLargeFileView::TranslateSavedLine(c.kind, c.line, c.spans, &approximate), c.expected)
            << c.name;
        EXPECT_EQ(approximate, c.approximate) << c.name;
    }
}

class ViewPositionTest : public ViewFixture {};

// The first visible line and the current line's row come back after the view was moved.
TEST_F(ViewPositionTest, SavedPositionIsRestored) {
    const std::string path = WriteLines("saved.log", 3000, NumberedLine);
    OpenView(path, NewEntry(path));
    ASSERT_TRUE(PumpUntilIndexed());
    view->SetTopLine(1000, 0);
    view->SetCurrentLine(1005, false, false, false);
    view->SavePosition(CLargeFileView::eSave_Translated);
    view->SetTopLine(10, 0);
    view->SetCurrentLine(12, true, false, false);
    view->RestorePositions();
    EXPECT_EQ(view->GetLayout().panes[0].topLine, 1000);
    EXPECT_EQ(view->GetFocusLine(), 1005);
    // With lines removed before it the current line keeps its row among the lines left.
    view->SavePosition(CLargeFileView::eSave_Removed, {{0, 99}});
    view->RestorePositions();
    EXPECT_EQ(view->GetFocusLine(), 905);
    EXPECT_EQ(view->GetLayout().panes[0].topLine, 900);
}

}  // namespace
}  // namespace vuna::test
