/*
 * Drives a real main frame window through its view commands and checks what the views, tabs,
 * status panes and settings hold afterwards. A test starts the frame on its logs with
 * StartWithLogs, picks a view with Activate, because many commands work on the active view, and
 * then sends a command with Command. Results that arrive through later messages are awaited with
 * PumpUntil, the others are compared at once. Key states and the file dialog hook live outside the
 * fixture, so TearDown resets them after each test.
 */
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "MainFrameSupport.h"
#include "config/AppConfigRoot.h"
#include "engine/VirtualLineFile.h"
#include "platform/controls/FileDialog.h"
#include "platform/core/Messages.h"
#include "platform/windows/Input.h"
#include "platform/windows/MessageQueue.h"
#include "toolkit/TitleTip.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"
#include "views/ViewHost.h"

namespace vuna {
namespace {

using test::MainFrameFixture;

// A log of count lines, the first at 10:00:00 + first seconds, one every step seconds.
std::string TimedLog(int count, int first, int step) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        const int s = first + i * step;
        char line[96];
        std::snprintf(line, sizeof line, "2026-12-31 %02d:%02d:%02d INFO entry %d\n", 10 + s / 3600,
                      s / 60 % 60, s % 60, i);
        text += line;
    }
    return text;
}

// Lines first to last (0-based, both included) of text, each with its line end.
std::string LinesOf(const std::string& text, int first, int last) {
    std::string lines;
    size_t at = 0;
    for (int i = 0; i <= last && at < text.size(); ++i) {
        // The next line starts one past the line feed, so at stands on the first character of line
        // i. This needs a text whose last line is ended too, as TimedLog writes it.
        const size_t end = text.find('\n', at) + 1;
        if (i >= first) lines += text.substr(at, end - at);
        at = end;
    }
    return lines;
}

class MainFrameViewCommandsTest : public MainFrameFixture {
protected:
    void TearDown() override {
        // A Ctrl or Shift left down would change the meaning of keys in the next test.
        plat::SetKeyDown(plat::VK_CONTROL, false);
        plat::SetKeyDown(plat::VK_SHIFT, false);
        // The hooks capture local variables of the test by reference. Those are gone once the test
        // body has ended, so the hook must not stay installed.
        plat::FileDialog::SetTestHook({});
        MainFrameFixture::TearDown();
    }
    // The frame with one view per (name, text), in that order.
    void StartWithLogs(const std::vector<std::pair<std::string, std::string>>& logs) {
        // The stored patterns are replaced before Start, so that the views read the times of
        // TimedLog with this one pattern. The synchronise and delta time tests depend on it.
        if (CIAppConfig config = config::GetAppConfigRoot(); config.get()) {
            config.clearDateTimePattern();
            config.addDateTimePattern(u"YYYY-MM-DD hh:mm:ss", true);
        }
        std::vector<std::u16string> paths;
        for (const auto& [name, text] : logs) {
            test::WriteFile(m_temp / name, text);
            paths.push_back(Orvik::fromUtf8(m_temp / name));
        }
        Start(paths);
        ASSERT_EQ(m_frame->Views().size(), logs.size());
        // Line positions become valid only some time after a view is opened, and the tests select
        // and focus lines by number right away. A failed assertion here leaves this helper only,
        // not the calling test.
        for (size_t i = 0; i < logs.size(); ++i)
            ASSERT_TRUE(PumpUntil([&] { return Log(i)->AreLinePositionsValid(); }));
    }
    CLargeFileView* Log(size_t index) { return m_frame->Views()[index]->GetLogView(); }
    void Activate(size_t index) {
        m_frame->ActivateViewAtLine(m_frame->Views()[index]->GetHwnd(), -1);
        ASSERT_EQ(m_frame->GetActiveView(false), m_frame->Views()[index]);
    }
    // SendMessage comes back when the frame has handled the command, and Drain then runs the
    // messages left in the queue. Filtering and finding may still go on after that.
    void Command(uint32_t id) {
        plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, id, 0);
        plat::test::Drain();
    }
};

TEST_F(MainFrameViewCommandsTest, CtrlTabInAViewActivatesTheNextViewAndCtrlShiftTabThePreviousOne) {
    StartWithLogs(
        {{"a.log", TimedLog(20, 0, 1)}, {"b.log", TimedLog(20, 0, 1)}, {"c.log", TimedLog(20, 0, 1)}});
    Activate(0);
    // OnKeyDown gets just the key, so the modifiers are set as key states, and Ctrl stays down for
    // the whole test. The steps go from view 0 to 1, with Shift back to 0, and from the first view
    // round to the last one, 2.
    plat::SetKeyDown(plat::VK_CONTROL, true);
    Log(0)->OnKeyDown(plat::VK_TAB);
    EXPECT_EQ(m_frame->GetActiveView(false), m_frame->Views()[1]);
    plat::SetKeyDown(plat::VK_SHIFT, true);
    Log(1)->OnKeyDown(plat::VK_TAB);
    EXPECT_EQ(m_frame->GetActiveView(false), m_frame->Views()[0]);
    Log(0)->OnKeyDown(plat::VK_TAB);
    EXPECT_EQ(m_frame->GetActiveView(false), m_frame->Views()[2]);
}

// The second log has a line every 3 s from 10:00:01, the first one every 2 s from 10:00:00: a
// view moved to 10:02:01 by a sync that sent it back would move the first view on to 10:02:02.
TEST_F(MainFrameViewCommandsTest, SynchronizeMovesTheOtherViewsToTheTimeAndNothingComesBack) {
    StartWithLogs({{"a.log", TimedLog(100, 0, 2)}, {"b.log", TimedLog(100, 1, 3)}});
    Activate(0);
    Log(0)->SetCurrentLine(60, true, false, false);
    ASSERT_EQ(Log(1)->GetFocusLine(), 0) << "nothing is synchronised before the command";
    Command(32883);
    EXPECT_EQ(Log(1)->GetFocusLine(), 40);
    EXPECT_EQ(Log(0)->GetFocusLine(), 60);

    // Both locked: every move is sent, the moved view sends nothing back.
    Command(32885);
    // The command switches the lock of the active view only, so the second view is made active to
    // lock it as well.
    Activate(1);
    Command(32885);
    ASSERT_TRUE(Log(0)->IsLockSync() && Log(1)->IsLockSync());
    Activate(0);
    Log(0)->SetCurrentLine(30, true, false, false);
    EXPECT_EQ(Log(1)->GetFocusLine(), 20);
    EXPECT_EQ(Log(0)->GetFocusLine(), 30);
    // "Synchronize views always" once more unlocks and sends nothing.
    Command(32885);
    EXPECT_FALSE(Log(0)->IsLockSync());
    Log(0)->SetCurrentLine(90, true, false, false);
    EXPECT_EQ(Log(1)->GetFocusLine(), 20);
}

// The written file opens as a view unless a view shows exactly that path; names differ by case.
TEST_F(MainFrameViewCommandsTest, SaveSelectionAsOpensTheFileUnlessAViewShowsExactlyThatPath) {
    StartWithLogs({{"a.log", TimedLog(20, 0, 1)}, {"part.log", TimedLog(5, 0, 1)}});
    Activate(0);
    Log(0)->GetLineFile()->SelectLines(2, 4);
    std::u16string answer = Orvik::fromUtf8(m_temp / "part.log");
    // The hook answers in place of the dialog. It holds answer by reference, so the path assigned
    // further down reaches the second save without a new hook.
    plat::FileDialog::SetTestHook([&](const plat::FileDialogRequest&, plat::FileDialogAnswer& result) {
        result.files = {answer};
        return true;
    });
    Command(32882);
    EXPECT_EQ(test::ReadFile(m_temp / "part.log"), LinesOf(TimedLog(20, 0, 1), 2, 4));
    EXPECT_EQ(m_frame->Views().size(), 2u) << "part.log is shown already";
    // The selection is taken from the active view, so the first log is made active again before
    // the second save.
    Activate(0);
    answer = Orvik::fromUtf8(m_temp / "Part.log");
    Command(32882);
    ASSERT_EQ(m_frame->Views().size(), 3u);
    EXPECT_EQ(m_frame->Views()[2]->GetLogView()->GetFilePath(), answer);
}

// Save as goes on with the written file: the tab is named after it and it leads the recent files.
TEST_F(MainFrameViewCommandsTest, SaveAsNamesTheTabAfterTheNewFileAndListsItFirst) {
    StartWithLogs({{"a.log", TimedLog(20, 0, 1)}});
    Activate(0);
    const std::u16string target = Orvik::fromUtf8(m_temp / "renamed.log");
    plat::FileDialog::SetTestHook([&](const plat::FileDialogRequest&, plat::FileDialogAnswer& result) {
        result.files = {target};
        return true;
    });
    Command(57604);
    EXPECT_EQ(test::ReadFile(m_temp / "renamed.log"), TimedLog(20, 0, 1));
    // The same view carries on under the new path instead of a second one being opened, and its
    // caption is the file name without the folder.
    EXPECT_EQ(Log(0)->GetFilePath(), target);
    EXPECT_EQ(TabCaptions(), std::vector<std::u16string>{u"renamed.log"});
    ASSERT_FALSE(m_frame->RecentFiles().Entries().empty());
    EXPECT_EQ(m_frame->RecentFiles().Entries().front().path, target);
}

TEST_F(MainFrameViewCommandsTest, DeactivationHidesTheTitleTip) {
    StartWithLogs({{"a.log", TimedLog(20, 0, 1)}});
    CreateTitleTip(m_frame->GetHwnd());
    const plat::Point at{50, 50};
    ASSERT_TRUE(ShowTitleTip(&at, true, {}, u"tip", u"", -1, 0));
    // A wParam of 0 tells the frame that the program loses activation. HideTitleTip reports
    // whether it had a tip to hide, so false below shows that this message already hid it.
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_ACTIVATEAPP, 0, 0);
    EXPECT_FALSE(HideTitleTip()) << "the tip outlived the deactivation";
}

TEST_F(MainFrameViewCommandsTest, CheckStatusBarRenewsThePanesFromTheActiveView) {
    StartWithLogs({{"a.log", TimedLog(20, 0, 1)}});
    Activate(0);
    // A wrong text is put into the pane first, since otherwise a message that did nothing would
    // pass unnoticed.
    m_frame->SetStatusPaneText(6, u"stale");
    plat::SendMessage(m_frame->GetHwnd(), plat::RegisterWindowMessage(u"CMainFrame::CheckStatusBar"), 0, 0);
    EXPECT_EQ(m_frame->GetStatusPaneText(6), Log(0)->GetSizeText());
    EXPECT_NE(m_frame->GetStatusPaneText(6), u"stale");
}

TEST_F(MainFrameViewCommandsTest, TheViewsSaveTheConfigurationThroughTheRunsSaver) {
    StartWithLogs({{"a.log", TimedLog(20, 0, 1)}});
    int saves = 0;
    // The comma expression counts the call and then returns true, the saver's report of success.
    // Views reach the saver through GetViewHost, which has to be this frame.
    m_frame->SetConfigSaver([&] { return ++saves, true; });
    ASSERT_EQ(GetViewHost(), static_cast<ViewHost*>(m_frame.get()));
    GetViewHost()->SaveConfigFile();
    EXPECT_EQ(saves, 1);
}

// Restore previous swaps the selection with the one before; twice gives the later one back.
TEST_F(MainFrameViewCommandsTest, RestorePreviousTwiceGivesTheLaterSelectionBack) {
    StartWithLogs({{"a.log", TimedLog(20, 0, 1)}});
    Activate(0);
    VirtualLineFile& file = *Log(0)->GetLineFile();
    const auto selected = [&] {
        std::string lines;
        for (int64_t line = 0; line < 20; ++line)
            if (file.Selection().ContainsLine(line)) lines += std::to_string(line) + " ";
        return lines;
    };
    file.SelectLines(2, 3);
    file.SelectLines(7, 8);
    const std::string later = selected();
    // The first command brings back the earlier selection, the second the later one, the third the
    // earlier one again. Repeating it alternates between two selections and does not step further
    // back.
    Command(32845);
    const std::string earlier = selected();
    EXPECT_NE(earlier, later);
    Command(32845);
    EXPECT_EQ(selected(), later);
    Command(32845);
    EXPECT_EQ(selected(), earlier);
}

TEST_F(MainFrameViewCommandsTest, FollowTailAllLeavesFollowingViewsFollowing) {
    StartWithLogs({{"a.log", TimedLog(20, 0, 1)}, {"b.log", TimedLog(20, 0, 1)}});
    // One view follows and the other does not, whatever the default is. A command that merely
    // toggled each view would stop the first one.
    if (!Log(0)->IsFollowingTail()) Log(0)->ToggleFollowTail();
    if (Log(1)->IsFollowingTail()) Log(1)->ToggleFollowTail();
    Command(32958);
    EXPECT_TRUE(Log(0)->IsFollowingTail());
    EXPECT_TRUE(Log(1)->IsFollowingTail());
}

TEST_F(MainFrameViewCommandsTest, ClearDeltaTimeBaseGoesBackToLineToLineTimes) {
    StartWithLogs({{"a.log", TimedLog(20, 0, 1)}});
    Activate(0);
    Log(0)->SetCurrentLine(5, true, false, false);
    // The base is taken from the active view, so a line gets the focus first. GetDeltaBase gives
    // -1 when there is no base, hence the check for 0 or more.
    Command(32954);
    ASSERT_GE(Log(0)->GetDeltaBase(), 0);
    Command(33080);
    ASSERT_TRUE(Log(0)->GetRecentFile().getStopWatchMode());
    // One command undoes both steps before it: the base and the stop watch mode.
    Command(32957);
    EXPECT_EQ(Log(0)->GetDeltaBase(), -1);
    EXPECT_FALSE(Log(0)->GetRecentFile().getStopWatchMode());
}

// Ctrl+Shift+R goes back to the whole file and applies the same filter again.
TEST_F(MainFrameViewCommandsTest, ToggleRecentFilterSwitchesBetweenTheFilterAndTheWholeFile) {
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += i % 3 == 0 ? "ERROR failed " + std::to_string(i) + "\n" : "INFO fine\n";
    StartWithLogs({{"a.log", text}});
    CIGallery gallery = config::GetAppConfigRoot().getGallery();
    ASSERT_TRUE(gallery.get());
    CIStoredContentFilter stored = gallery.createFilter();
    stored.setName(u"errors");
    // Matching lines are kept, not removed, which leaves 20 lines instead of 40.
    stored.setFilterRemoves(false);
    stored.createFilterSetting().getStartMatch().setExpression(u"ERROR");
    Activate(0);
    CLargeFileView* view = Log(0);
    const auto filtered = [view] { return view->ShowsFilteredFile() && !view->IsFilterRunning(); };
    view->SetFilterByName(u"errors");
    ASSERT_TRUE(PumpUntil([&] { return filtered() && view->GetLineCount() == 20; }));
    Command(32934);
    // Going back to the whole file is finished when the command returns, so it is checked at once.
    // Applying the filter again takes longer and is awaited below.
    EXPECT_FALSE(view->ShowsFilteredFile());
    EXPECT_EQ(view->GetLineCount(), 60);
    Command(32934);
    EXPECT_TRUE(PumpUntil([&] { return filtered() && view->GetLineCount() == 20; }))
        << "the filter is not applied again; lines: " << view->GetLineCount();
}

// F3 without find results looks for the quick-highlight text; without either nothing starts.
TEST_F(MainFrameViewCommandsTest, NextMatchWithoutResultsFindsTheQuickHighlightText) {
    std::string text;
    for (int i = 0; i < 60; ++i) text += i % 4 == 0 ? "ERROR failed\n" : "INFO fine\n";
    StartWithLogs({{"a.log", text}});
    Activate(0);
    CLargeFileView* view = Log(0);
    Command(32800);
    EXPECT_EQ(view->GetFindMatchCount(), 0);
    view->SetQuickHighlightString(u"ERROR");
    Command(32800);
    EXPECT_TRUE(PumpUntil([view] { return view->GetFindMatchCount() == 15; }))
        << "matches: " << view->GetFindMatchCount();
}

TEST_F(MainFrameViewCommandsTest, DuplicateViewMakesASecondViewOfTheFile) {
    StartWithLogs({{"a.log", TimedLog(20, 0, 1)}});
    Activate(0);
    Command(32950);
    ASSERT_EQ(m_frame->Views().size(), 2u);
    EXPECT_EQ(Log(1)->GetFilePath(), Log(0)->GetFilePath());
}

}  // namespace
}  // namespace vuna
