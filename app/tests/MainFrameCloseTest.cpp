#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <map>
#include <string>
#include <vector>

#include "MainFrameCloseSupport.h"
#include "app/MacroRuntime.h"
#include "app/frame/CloseProgressWindowOnce.h"
#include "config/AppConfigRoot.h"
#include "engine/OpenSettings.h"
#include "engine/VirtualLineFile.h"
#include "platform/core/Codes.h"
#include "platform/core/Messages.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessagePump.h"
#include "platform/windows/MessageQueue.h"
#include "toolkit/ProgressDlg.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

using MainFrameCloseTest = test::CloseFixture;
using test::ConnectedFrame;

// The outcomes of the prompt routine: the save question with its three answers and a failing
// save-as, no questions with message boxes disabled, the macros' veto, and the snippet views that
// close without a question. Every outcome gives the focus back and updates the bars at once.
TEST_F(MainFrameCloseTest, QuerySaveOnCloseAnswersAndVeto) {
    enum Target { eFile, eSnippets, eGlobalSnippets };
    struct Case {
        const char* name;
        Target target;
        bool changed;
        bool disabled;
        bool veto;
        std::vector<int32_t> saveAnswers;
        std::vector<int32_t> vetoAnswers;
        bool saveAsWorks;
        bool closed;
        int saveAs;
        std::vector<std::u16string> questions;
    };
    const Case cases[] = {
        {"cancel keeps", eFile, true, false, false, {plat::IDCANCEL}, {}, true, false, 0, {u"Save changes?"}},
        {"yes saves", eFile, true, false, false, {plat::IDYES}, {}, true, true, 1, {u"Save changes?"}},
        {"failed save keeps",
         eFile,
         true,
         false,
         false,
         {plat::IDYES},
         {},
         false,
         false,
         1,
         {u"Save changes?"}},
        {"no closes unsaved", eFile, true, false, false, {plat::IDNO}, {}, true, true, 0, {u"Save changes?"}},
        {"boxes disabled", eFile, true, true, true, {}, {}, true, true, 0, {}},
        {"veto kept", eFile, false, false, true, {}, {plat::IDNO}, true, false, 0, {u"Close anyway?"}},
        {"veto overruled", eFile, false, false, true, {}, {plat::IDYES}, true, true, 0, {u"Close anyway?"}},
        {"changed snippets", eSnippets, true, false, false, {}, {}, true, true, 0, {}},
        {"changed global snippets", eGlobalSnippets, true, false, false, {}, {}, true, true, 0, {}},
    };
    StartWith(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFileView* view = View('a');
        if (c.target == eSnippets) view = m_frame->FindViewByName(View('a'), true);
        if (c.target == eGlobalSnippets) view = m_frame->GetGlobalSnippetView();
        ASSERT_NE(view, nullptr);
        if (c.changed) MakeChanged(view);
        Frame().connector.onClose = c.veto;
        Frame().connector.allow = false;
        view->GetLogView()->ReloadExtensions(true);
        MacroRuntime::MessageBoxesDisabled() = c.disabled;
        answers = {{u"Save changes?", c.saveAnswers}, {u"Close anyway?", c.vetoAnswers}};
        saveAsResult = c.saveAsWorks;
        saveAsCalls = 0;
        messages.clear();
        const plat::Hwnd focus = View('b')->GetLogView()->GetHwnd();
        plat::SetFocus(focus);
        const int32_t applied = m_frame->SettingsApplyCount();

        const plat::Hwnd window = view->GetHwnd();
        EXPECT_EQ(m_frame->QuerySaveOnClose(view, true), c.closed);
        EXPECT_EQ(m_frame->ViewFromWindow(window) == nullptr, c.closed);
        EXPECT_EQ(saveAsCalls, c.saveAs);
        EXPECT_EQ(Captions(), c.questions);
        if (!c.questions.empty() && c.questions[0] == u"Save changes?") {
            EXPECT_NE(messages[0].text.find(u"Save changes in file \n\""), std::u16string::npos);
        }
        EXPECT_EQ(plat::GetFocus(), focus);
        EXPECT_EQ(m_frame->OpenMessageBoxes(), 0);
        EXPECT_GT(m_frame->SettingsApplyCount(), applied);
        EXPECT_EQ(m_frame->LastUpdateKind(), 64);
        MacroRuntime::MessageBoxesDisabled() = false;
        // A kept view is put back to its file for the next case.
        if (!c.closed && view == View('a')) {
            Frame().connector.onClose = false;
            view->GetLogView()->ReloadExtensions(true);
            answers = {{u"Save changes?", {plat::IDNO}}};
            ASSERT_TRUE(m_frame->QuerySaveOnClose(view, true));
        }
        if (!View('a')) {
            m_frame->OpenFile(Orvik::fromUtf8(filePaths[0]));
            plat::test::Drain();
            Name(m_frame->Views().back(), 'a');
        }
    }
}

// "Close a&ll" and "Close all but this" stop at the first view the user keeps; the views before
// it are gone. The progress of "Close all but this" shows only once a second has passed.
TEST_F(MainFrameCloseTest, BulkClosesStopAtTheFirstKeptView) {
    struct Case {
        const char* name;
        uint32_t command;
        std::string left;
    };
    const Case cases[] = {{"close all", 32972, "cde"}, {"close all but this", 32865, "acde"}};
    StartWith(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // a is the active view; c keeps itself.
        m_frame->ActivateViewAtLine(View('a')->GetHwnd(), -1);
        MakeChanged(View('c'));
        answers = {{u"Save changes?", {plat::IDCANCEL}}};
        Command(c.command);
        EXPECT_EQ(Open(), c.left);
        EXPECT_FALSE(m_frame->ClosingManyFiles());
        EXPECT_EQ(CloseProgressWindowOnce::Shared(), nullptr);
        // Back to five views of their files.
        MacroRuntime::MessageBoxesDisabled() = true;
        while (!m_frame->Views().empty())
            ASSERT_TRUE(m_frame->QuerySaveOnClose(m_frame->Views().front(), true));
        MacroRuntime::MessageBoxesDisabled() = false;
        names.clear();
        for (size_t i = 0; i < filePaths.size(); ++i) {
            m_frame->OpenFile(Orvik::fromUtf8(filePaths[i]));
            Name(m_frame->Views().back(), char('a' + i));
        }
        plat::test::Drain();
    }
}

TEST_F(MainFrameCloseTest, CloseAllButThisShowsTheProgressAfterASecondAndDoesNothingForOneView) {
    StartWith(1);
    Command(32865);
    EXPECT_EQ(Open(), "a");
    EXPECT_EQ(CloseProgressWindowOnce::Shared(), nullptr);
    for (char n = 'b'; n <= 'e'; ++n) {
        m_frame->OpenFile(Orvik::fromUtf8(WriteLog(std::string(1, n) + ".log", 10)));
        Name(m_frame->Views().back(), n);
    }
    plat::test::Drain();
    std::vector<bool> progressShown;
    onClosing = ([&](CFileView*) {
        CProgressDlg* progress = CloseProgressWindowOnce::Shared();
        progressShown.push_back(progress && plat::IsWindowVisible(progress->GetHwnd()));
        plat::test::Clock().Advance(400);
    });
    m_frame->CloseAllButThis(View('a')->GetHwnd());
    plat::test::Drain();
    EXPECT_EQ(Open(), "a");
    // Closes at 0, 400, 800 and 1200 ms of the test clock.
    EXPECT_EQ(progressShown, std::vector<bool>({false, false, false, true}));
}

// The window shows before the start-up has opened its files: a close asked for meanwhile waits
// for the start-up to end, and is not lost.
TEST_F(MainFrameCloseTest, ACloseDuringTheStartupIsCarriedOutAfterIt) {
    ASSERT_TRUE(m_frame->CreateFrame());
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_CLOSE, 0, 0);
    EXPECT_TRUE(m_frame->IsWindow()) << "before the deferred start-up";
    m_frame->SetCommandLine(std::vector<std::u16string>{});
    plat::test::Drain();
    EXPECT_FALSE(m_frame->IsWindow()) << "closed once the start-up was done";
}

// WM_CLOSE during an automation call (timer 16 repeats it within 100 ms of the call's end);
// snippet views first; the countdown of the progress text; the state for the next start; a view
// kept stops the close.
TEST_F(MainFrameCloseTest, ClosingTheMainWindow) {
    ASSERT_TRUE(m_frame->CreateFrame());
    m_frame->SetCommandLine(std::vector<std::u16string>{});
    plat::test::Drain();

    for (const char* name : {"a.log", "b.log", "c.log"}) {
        m_frame->OpenFile(Orvik::fromUtf8(WriteLog(name, 10)));
        Name(m_frame->Views().back(), name[0]);
    }
    CFileView* snippets = m_frame->FindViewByName(View('a'), true);
    ASSERT_NE(snippets, nullptr);
    Name(snippets, 's');
    plat::test::Drain();
    m_frame->FavoriteFiles().AddToList(Orvik::fromUtf8(m_temp / "fav.log"));
    CIRecentSettings recent = config::GetAppConfigRoot().getRecentSettings();
    recent.get()->AddDefaultQuery(u"old query", true);

    MacroRuntime::CallInProgress() = true;
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_CLOSE, 0, 0);
    EXPECT_TRUE(m_frame->IsWindow());
    EXPECT_EQ(m_frame->FrameTimerPeriod(16), 100);
    EXPECT_TRUE(MacroRuntime::StopRequested().load());
    plat::test::Clock().Advance(300);
    EXPECT_TRUE(m_frame->IsWindow()) << "the call still runs";

    std::string order;
    std::vector<std::u16string> texts;
    onClosing = ([&](CFileView* view) {
        if (!view) return;
        order += names[view->GetHwnd().Value()];
        if (CProgressDlg* progress = CloseProgressWindowOnce::Shared())
            texts.push_back(progress->GetStatusText());
        plat::test::Clock().Advance(600);
    });
    MacroRuntime::CallInProgress() = false;
    plat::test::Clock().Advance(100);
    plat::test::Drain();
    EXPECT_FALSE(m_frame->IsWindow());
    EXPECT_EQ(order, "sabc");
    // The text changes at most twice a second: the first one shows from the second close on.
    EXPECT_EQ(texts, std::vector<std::u16string>({u"", Orvik::fromUtf8("2 remaining: " + (m_temp / "b.log")),
                                                  Orvik::fromUtf8("1 remaining: " + (m_temp / "c.log"))}));
    // The one statistics pane keeps its query.
    ASSERT_EQ(recent.get()->GetDefaultQueryCount(), 1u);
    EXPECT_EQ(std::u16string(recent.get()->GetDefaultQueryAt(0)), u"22222222222222222222222222222222");
    ASSERT_EQ(recent.get()->GetFavoritesCount(), 1u);
    uint64_t snippetEntries = 0, fileEntries = 0;
    for (uint64_t i = 0; i < recent.get()->GetRecentFileSettingCount(); ++i) {
        const CIRecentFileSetting entry(recent.get()->GetRecentFileSettingAt(i), false);
        (entry.getType() == 4 ? snippetEntries : fileEntries) += 1;
    }
    EXPECT_EQ(snippetEntries, 0u);
    EXPECT_GE(fileEntries, 3u);
}

TEST_F(MainFrameCloseTest, AKeptViewStopsTheCloseAndAQuitStillEndsTheProgram) {
    StartWith(3);
    MakeChanged(View('b'));
    answers = {{u"Save changes?", {plat::IDCANCEL}}};
    bool posted = false;
    onClosing = ([&](CFileView*) {
        if (!std::exchange(posted, true)) plat::PostQuitMessage(77);
    });
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_CLOSE, 0, 0);
    EXPECT_TRUE(m_frame->IsWindow());
    EXPECT_EQ(Open(), "bc");
    EXPECT_FALSE(m_frame->ClosingManyFiles());
    // The quit taken by the loop between the closes is waiting again.
    plat::Msg msg;
    bool quit = false;
    while (plat::PeekMessage(msg, plat::PM_REMOVE))
        if (msg.message == plat::WM_QUIT) {
            quit = msg.wParam == 77;
            break;
        }
    EXPECT_TRUE(quit);
    answers.clear();
}

// The recent-file list around closing: a deleted file's entry goes to the end, the automation's
// clear removes every entry of the path, and the delete flag moves to another view of the file.
TEST_F(MainFrameCloseTest, RecentEntriesAndTheDeleteFlag) {
    StartWith(2);
    CIRecentSettings recent = config::GetAppConfigRoot().getRecentSettings();
    const auto paths = [&] {
        std::vector<std::u16string> all;
        for (uint64_t i = 0; i < recent.get()->GetRecentFileSettingCount(); ++i)
            all.push_back(CIRecentFileSetting(recent.get()->GetRecentFileSettingAt(i), false).getFilePath());
        return all;
    };
    const std::vector<std::u16string> before = paths();
    ASSERT_GE(before.size(), 2u);
    EXPECT_EQ(m_frame->OnCloseDelete(u"/nowhere/x.log"), 0);
    EXPECT_EQ(paths(), before);
    EXPECT_EQ(m_frame->OnCloseDelete(before[0]), 1);
    EXPECT_EQ(paths().back(), before[0]);
    EXPECT_EQ(paths().size(), before.size());

    m_frame->RemoveRecentFileEntries(before[1]);
    for (const std::u16string& p : paths()) EXPECT_NE(p, before[1]);

    CFileView* clone = m_frame->CloneView(View('a'));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(m_frame->OnMoveDeleteFlag(plat::Hwnd()), 0);
    EXPECT_EQ(m_frame->OnMoveDeleteFlag(View('b')->GetHwnd()), 0) << "no other view of b's file";
    EXPECT_EQ(m_frame->OnMoveDeleteFlag(View('a')->GetHwnd()), 1);
    EXPECT_TRUE(clone->GetLogView()->GetDeleteOnClose());
}

// The views of a session close together; the session path is compared without regard to case.
TEST_F(MainFrameCloseTest, SessionViewsCloseTogether) {
    StartWith(3);
    CIRecentFileSetting(View('a')->GetLogView()->GetRecentFile()).setSessionPath(u"/s/Work.vnsf");
    CIRecentFileSetting(View('c')->GetLogView()->GetRecentFile()).setSessionPath(u"/s/work.VNSF");
    EXPECT_FALSE(m_frame->CloseSessionViews(u"/s/other.vnsf"));
    EXPECT_EQ(Open(), "abc");
    EXPECT_TRUE(m_frame->CloseSessionViews(u"/S/WORK.vnsf"));
    EXPECT_EQ(Open(), "b");
    m_frame->CloseSnippetViews();
    EXPECT_EQ(Open(), "b") << "no snippet view";
}

// A save-as that throws leaves the view open, and the focus, the question count and the bars
// are restored on the way out all the same.
TEST_F(MainFrameCloseTest, AThrowingSaveAsStillRestoresTheFocusAndTheCount) {
    StartWith(2);
    MakeChanged(View('a'));
    answers = {{u"Save changes?", {plat::IDYES}}};
    m_frame->SetSaveAsHandler([](CLargeFileView&) -> bool { throw std::runtime_error("disk gone"); });
    const plat::Hwnd focus = View('b')->GetLogView()->GetHwnd();
    plat::SetFocus(focus);
    const int32_t applied = m_frame->SettingsApplyCount();
    EXPECT_THROW(m_frame->QuerySaveOnClose(View('a'), true), std::runtime_error);
    EXPECT_NE(View('a'), nullptr);
    EXPECT_EQ(plat::GetFocus(), focus);
    EXPECT_EQ(m_frame->OpenMessageBoxes(), 0);
    EXPECT_GT(m_frame->SettingsApplyCount(), applied);
    m_frame->SetSaveAsHandler({});
    answers.clear();
}

// WM_CLOSE while a find in files runs: the find is asked to stop and the close waits for its
// end; a quit taken meanwhile is waiting again afterwards.
TEST_F(MainFrameCloseTest, CloseWaitsForARunningFindInFiles) {
    StartWith(2);
    MakeChanged(View('b'));
    answers = {{u"Save changes?", {plat::IDCANCEL}}};
    m_frame->FindInFilesRunning() = true;
    std::atomic<bool> sawCancel{false};
    std::thread find([&] {
        while (!m_frame->FindInFilesCancel().load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sawCancel = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        m_frame->FindInFilesRunning() = false;
    });
    plat::PostQuitMessage(9);
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_CLOSE, 0, 0);
    find.join();
    EXPECT_TRUE(sawCancel.load());
    EXPECT_FALSE(m_frame->FindInFilesCancel().load()) << "cleared once the find ended";
    EXPECT_EQ(Open(), "b") << "the close went on after the find";
    plat::Msg msg;
    bool quit = false;
    while (plat::PeekMessage(msg, plat::PM_REMOVE))
        if (msg.message == plat::WM_QUIT) quit = msg.wParam == 9;
    EXPECT_TRUE(quit);
    answers.clear();
}

}  // namespace
}  // namespace vuna
