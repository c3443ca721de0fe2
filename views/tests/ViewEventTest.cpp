#include <algorithm>

#include "ViewFixture.h"
#include "engine/VirtualLineFile.h"

namespace vuna::test {
namespace {

class ViewEventTest : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        const std::string path = WriteLines("events.log", 50, NumberedLine);
        OpenView(path, NewEntry(path));
        ASSERT_TRUE(PumpUntilIndexed());
        // Let the reports of the real indexing pass.
        plat::test::Clock().Advance(6000);
        frame.notifications.clear();
    }
    static CallbackEvent LineInfo(eCallbackEvent kind, uint16_t percent, bool canceled = false) {
        CallbackEvent e;
        e.kind = kind;
        e.action = eAsyncActionType_LineInfo;
        e.percent = percent;
        e.canceled = canceled;
        e.complete = !canceled;
        return e;
    }
};

// The line-information reports in the temporary status text: progress, the end once, and a
// cancelled end that clears it; the end also tells the main frame.
TEST_F(ViewEventTest, LineInfoReportsInTheTemporaryStatusText) {
    struct Report {
        CallbackEvent event;
        const char16_t* text;
        size_t endNotifications;
    };
    const Report reports[] = {
        {LineInfo(eCallbackEvent_AsyncActionProgress, 40), u"P:40:Index: 40%", 0},
        {LineInfo(eCallbackEvent_AsyncActionFinished, 100), u"P:100:Index: 100%", 0},
        {LineInfo(eCallbackEvent_AsyncActionFinished, 100, true), u"", 1},
    };
    // The real indexing reported its end to the frame already: a second end (a table built again)
    // shows the index complete, and only a cancelled one is reported once more.
    for (const Report& s : reports) {
        view->OnEvent(s.event);
        view->OnLineFileEvents();
        EXPECT_EQ(view->GetTemporaryStatusText(), s.text);
        EXPECT_EQ(std::count(frame.notifications.begin(), frame.notifications.end(), -2190),
                  int(s.endNotifications));
    }
    EXPECT_EQ(view->EventQueueSize(), 0u);
    view->OnProgress(2, 70);
    EXPECT_EQ(view->GetTemporaryStatusText(), u"P:70:Index: 70%");
}

// Events of the delta-time collection only leave the queue.
TEST_F(ViewEventTest, OtherActionsOnlyLeaveTheQueue) {
    const std::u16string before = view->GetStatusText();
    for (const eCallbackEvent kind : {eCallbackEvent_AsyncActionStarted, eCallbackEvent_AsyncActionProgress,
                                      eCallbackEvent_AsyncActionFinished}) {
        CallbackEvent e;
        e.kind = kind;
        e.action = eAsyncActionType_CollectDeltaTimes;
        view->OnEvent(e);
    }
    view->OnLineFileEvents();
    EXPECT_EQ(view->EventQueueSize(), 0u);
    EXPECT_EQ(view->GetStatusText(), before);
    EXPECT_TRUE(frame.notifications.empty());
}

// A line gone to flashes: its cells are shaded and fade back in 25 steps of 50 ms.
TEST_F(ViewEventTest, LineGoneToFlashesAndFades) {
    const int64_t line = 7;
    TreeListCellInfo plain;
    ASSERT_TRUE(view->GetCellInfo(line, 2, CLargeFileView::eColumn_Content, plain));
    view->GoToPosition(view->GetLineFile()->LineToPosition(line));
    EXPECT_EQ(view->GetFocusLine(), line);
    TreeListCellInfo flashed;
    ASSERT_TRUE(view->GetCellInfo(line, 2, CLargeFileView::eColumn_Content, flashed));
    EXPECT_NE(flashed.backColor, plain.backColor);
    plat::test::Clock().Advance(50 * (CLargeFileView::kFlashSteps + 2));
    TreeListCellInfo faded;
    ASSERT_TRUE(view->GetCellInfo(line, 2, CLargeFileView::eColumn_Content, faded));
    EXPECT_EQ(faded.backColor, plain.backColor);
}

TEST_F(ViewEventTest, WindowIsAVisibleChildWithTheDefaultStyle) {
    EXPECT_EQ(uint32_t(plat::GetWindowLong(view->GetHwnd(), plat::GWL_STYLE)) & 0x56000000u, 0x56000000u);
    EXPECT_EQ(plat::GetParent(view->GetHwnd()), view->GetFileViewWindow());
}

}  // namespace
}  // namespace vuna::test
