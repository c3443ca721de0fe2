/*
 * Captures a log view near the middle of a 300000-line file before and after waiting for indexing,
 * leaving two images and printed layout figures to inspect by eye; the one assertion here covers
 * the wait.
 */
#include "ViewFixture.h"
namespace vuna::test {
TEST_F(ViewFixture, ZzScratchShot) {
    const std::string path = WriteLines("shot.log", 300000, NumberedLine);
    OpenView(path, NewEntry(path));
    view->SetTopLine(150000, 0);
    view->InvalidateAll();
    plat::UpdateWindow(view->GetHwnd());
    plat::test::Snapshot(view->GetHwnd()).save("/tmp/view_before.png");
    { const auto& l = view->GetLayout(); printf("hscroll %d cols", l.hScrollPos); for (auto& c : l.columns) printf(" %d", c.width); printf(" hvis %d\n", l.hScrollVisible); }
    ASSERT_TRUE(PumpUntilIndexed());
    // Counts from the current layout's top line, not the requested 150000; a top line of 150000
    // gives 150003.
    view->SetCurrentLine(view->GetLayout().panes[0].topLine + 3, true, false, false);
    view->InvalidateAll();
    plat::UpdateWindow(view->GetHwnd());
    plat::test::Snapshot(view->GetHwnd()).save("/tmp/view_after.png");
    printf("size text %s pos %s\n", Orvik::toUtf8(view->GetSizeText()).c_str(), Orvik::toUtf8(view->GetPositionText()).c_str());
}
}
