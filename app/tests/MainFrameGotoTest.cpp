/*
 * Drives the frame's go-to commands and its find pane over a log file of known lines. SetUp
 * installs a runner that types into the go-to dialog and presses a button, then opens the file and
 * waits for its line positions, without which lines and offsets could not be checked. One test
 * sends the commands and reads the view's focus line. The other runs a find and follows the pane
 * while the view selects a match, gives up its line file, takes it back and closes.
 */
#include <chrono>
#include <limits>
#include <string>
#include <thread>

#include "MainFrameSupport.h"
#include "engine/VirtualLineFile.h"
#include "find/CGotoDialog.h"
#include "find/CFindResultView.h"
#include "orvik/EventEx.h"
#include "platform/core/Codes.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessageQueue.h"
#include "views/CFileView.h"
#include "views/FrameNotification.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

using test::MainFrameFixture;

// Lines count from 0, so the last one is kLines - 1, where a number past the end of the file
// lands.
constexpr int kLines = 40;

// The go-to commands and the find pane through the frame, with a scripted go-to dialog.
class MainFrameGotoTest : public MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        CMainFrame::SetGotoDialogRunner([this](CGotoDialog& dialog, plat::Hwnd owner) -> intptr_t {
            ++dialogs;
            // Title and label are read from the object before the window exists: the frame must
            // have set them before it runs the dialog.
            shownTitle = dialog.m_title;
            shownLabel = dialog.m_label;
            if (!dialog.Create(owner)) return -1;
            const plat::Hwnd hwnd = dialog.GetHwnd();
            // Takes the focus away from the view, so that the test can tell whether the frame
            // gives it back.
            plat::SetFocus(dialog.m_edit);
            plat::SetWindowText(dialog.m_edit, typed);
            plat::SendMessage(hwnd, plat::WM_COMMAND, plat::MakeWParam(uint16_t(button), plat::BN_CLICKED),
                              0);
            plat::DestroyWindow(hwnd);
            return button;
        });
        Start();
        // Time stamps of the lines, so that a time has a line to go to.
        CIAppConfig config = m_frame->AppConfig();
        // The stored patterns are replaced by the one that fits the stamps WriteLog writes, so the
        // outcome does not depend on the configuration found.
        config.clearDateTimePattern();
        config.addDateTimePattern(u"YYYY-MM-DD hh:mm:ss", true);
        path = WriteLog("goto.log", kLines);
        ASSERT_TRUE(m_frame->OpenFile(Orvik::fromUtf8(path)));
        CFileView* active = m_frame->GetActiveView(true);
        ASSERT_NE(active, nullptr);
        view = active->GetLogView();
        ASSERT_TRUE(PumpUntil([&] { return view->AreLinePositionsValid(); }));
    }
    void TearDown() override {
        // The runner captures this fixture and is shared by the class, so it must be gone before
        // the fixture is.
        CMainFrame::SetGotoDialogRunner({});
        MainFrameFixture::TearDown();
    }
    void Command(uint32_t id) {
        plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, id, 0);
        plat::test::Drain();
    }
    static int64_t LineStart(int line) {
        int64_t offset = 0;
        for (int i = 0; i < line; ++i)
            offset += int64_t(("2026-12-31 10:00:00 INFO line " + std::to_string(i) + "\n").size());
        return offset;
    }

    std::string path;
    // Belongs to the frame and dangles once the view is closed; the pane test does not use it
    // after that.
    CLargeFileView* view = nullptr;
    std::u16string typed;
    int32_t button = CGotoDialog::kOk;
    int dialogs = 0;
    std::u16string shownTitle;
    std::u16string shownLabel;
};

TEST_F(MainFrameGotoTest, TheThreeCommandsMoveTheActiveView) {
    struct Case {
        const char* name;
        uint32_t command;
        std::u16string text;
        int32_t button;
        int64_t expected;
        const char16_t* title;
        const char16_t* label;
    };
    const std::u16string offset = Orvik::fromUtf8(std::to_string(LineStart(7) + 3));
    const Case cases[] = {
        {"a line", 32797, u"12", CGotoDialog::kOk, 12, u"Goto line", u"Line number:"},
        {"cancel changes nothing", 32797, u"3", CGotoDialog::kCancel, 20, u"Goto line", u"Line number:"},
        // Not its low 32 bits (line 0): past the end of the file.
        {"2^32", 32797, u"4294967296", CGotoDialog::kOk, kLines - 1, u"Goto line", u"Line number:"},
        {"the largest number", 32797, u"18446744073709551615", CGotoDialog::kOk, kLines - 1, u"Goto line",
         u"Line number:"},
        {"a byte offset", 32852, offset, CGotoDialog::kOk, 7, u"Goto file offset (bytes)", u"Fi&le offset:"},
        {"a time", 32952, u"10:00:00", CGotoDialog::kOk, 0, u"Goto time", u"Ti&me offset:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->SetCurrentLine(20, true, false, false);
        plat::SetFocus(view->GetHwnd());
        typed = c.text;
        button = c.button;
        const int before = dialogs;
        Command(c.command);
        EXPECT_EQ(dialogs, before + 1);
        EXPECT_EQ(shownTitle, c.title);
        EXPECT_EQ(shownLabel, c.label);
        EXPECT_EQ(view->GetFocusLine(), c.expected);
        // The focus is back where it was.
        EXPECT_EQ(plat::GetFocus(), view->GetHwnd());
    }
}

// The find pane follows the active view's find; a view that closes leaves it empty.
TEST_F(MainFrameGotoTest, TheFindPaneShowsTheActiveViewsFindUntilTheViewCloses) {
    CFindResultView& pane = m_frame->FindPane().Client();
    ASSERT_TRUE(plat::IsWindow(pane.GetHwnd()));
    EXPECT_EQ(m_frame->GetPaneWindow(0), m_frame->FindPane().GetHwnd());
    EXPECT_EQ(pane.File(), view);
    ::EventEx done(true, false);
    view->FindText(u"line 1", eFindExpression_Text, true, false, false, &done, false);
    // Both are awaited: the event alone does not show that the line file has finished its find.
    ASSERT_TRUE(PumpUntil([&] { return done.wait(0) && !view->GetLineFile()->IsFindRunning(); }));
    plat::test::Drain();
    // "line 1", "line 10" to "line 19".
    EXPECT_EQ(pane.Layout().lineCount, 11 + 1);
    ASSERT_EQ(m_frame->FindPane().Toolbar().GetItems().size(), 1u);

    // The view goes to a match (-2199): the pane selects its row.
    view->SetCurrentLine(0, true, false, false);
    ASSERT_TRUE(view->GoToNextMatch());
    plat::test::Drain();
    ASSERT_EQ(pane.Ranges().size(), 1u);
    // The selected range holds a row, and that row serves as the index of the match, which the
    // line file turns into a line.
    EXPECT_EQ(view->GetLineFile()->GetFindMatchLine(pane.Ranges()[0].first), view->GetFocusLine());

    // The view gives up its line file (-2193) and takes one again (-2194): the pane is without a
    // file between and then takes the record it made for that line file.
    const auto record = pane.CurrentUserData();
    NotifyMainFrame(-2193, view->GetHwnd());
    EXPECT_EQ(pane.File(), nullptr);
    EXPECT_TRUE(m_frame->FindPane().Toolbar().GetItems().empty());
    NotifyMainFrame(-2194, view->GetHwnd());
    EXPECT_EQ(pane.File(), view);
    EXPECT_EQ(pane.CurrentUserData(), record);
    EXPECT_EQ(pane.Layout().lineCount, 11 + 1);

    const plat::Hwnd window = m_frame->GetActiveView(true)->GetHwnd();
    plat::test::Drain();
    // The handle was taken before messages ran, so it is checked again before the close.
    if (plat::IsWindow(window)) m_frame->CloseViewByWindow(window, true);
    plat::test::Drain();
    EXPECT_EQ(pane.File(), nullptr);
    EXPECT_EQ(pane.CurrentUserData(), pane.DefaultUserData());
    EXPECT_EQ(pane.Layout().lineCount, 0);
    TreeListCellInfo cell;
    // With no file there are no rows, and asking for row 0 has to fail without touching the closed
    // view.
    EXPECT_FALSE(pane.GetCellInfo(0, 0, 0, cell));
}

}  // namespace
}  // namespace vuna
