// Opening session files: their files as views or merged, the recent-session list and its menu.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "MainFrameSupport.h"
#include "config/AppConfigRoot.h"
#include "config/FileNameTemplates.h"
#include "config/XMLConfigFactoryImpl.h"
#include "orvik/Calendar.h"
#include "orvik/ConfigBase.h"
#include "orvik/ConfigBasePtr.h"
#include "orvik/TextConvert.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/Messages.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MessageQueue.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

namespace fs = std::filesystem;
using test::MainFrameTempFolderFixture;

// The frame's calls take UTF-16, while a path gives a narrow string, so paths pass through UTF-8
// here.
std::u16string U(const fs::path& path) { return Orvik::fromUtf8(path.string()); }

// Tests write logs and session files under the temporary folder, drive m_frame, and then read
// views, recent sessions and menu items afresh on each helper call, so no result is carried over
// from before a command.
class MainFrameSessionsTest : public MainFrameTempFolderFixture {
protected:
    void TearDown() override {
        // The hooks outlive a test body, and the lambdas set in the tests capture its locals by
        // reference. They are cleared before the base class closes down, so that nothing called
        // from there writes to a vector that is gone.
        plat::FileDialog::SetTestHook(nullptr);
        plat::SetMessageBoxHook(nullptr);
        MainFrameTempFolderFixture::TearDown();
    }
    fs::path Dir() { return fs::path(m_temp.Path()); }
    void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        test::WriteFile(path.string(), text);
    }
    // A session file of the given patterns, set up further by the caller.
    std::u16string WriteSession(const std::string& name, const std::vector<std::u16string>& patterns,
                                const std::function<void(CISession&)>& setup = nullptr) {
        const std::u16string path = U(Dir() / name);
        ConfigBasePtr base = createConfigBase();
        // The factory must make a ::Session for this type: the cast gives null for anything else,
        // and the entry loop below would have nothing to add to.
        CISession session(dynamic_cast<::Session*>(base->createRoot(path.c_str(), ::GetConfigFactory(), 60)),
                          false);
        for (const std::u16string& pattern : patterns) {
            CIFileGroupEntry entry(session.get()->AddNewEntry(), false);
            entry.setFilePattern(pattern.c_str());
        }
        // Runs after the patterns are added and before the save, so whatever the caller sets
        // reaches the file.
        if (setup) setup(session);
        EXPECT_TRUE(base->save());
        return path;
    }
    std::vector<std::u16string> RecentSessions() {
        return config::GetAppConfigRoot().getRecentSettings().getRecentSession();
    }
    std::vector<std::u16string> ViewPaths() {
        std::vector<std::u16string> paths;
        for (CFileView* view : m_frame->Views()) paths.push_back(view->GetLogView()->GetFilePath());
        return paths;
    }
    // The first view of the path decides when a file is open twice. The marker for a missing view
    // differs from the empty session path that a view of a plain file may have.
    std::u16string SessionOf(const std::u16string& file) {
        for (CFileView* view : m_frame->Views())
            if (view->GetLogView()->GetFilePath() == file)
                return view->GetLogView()->GetRecentFile().getSessionPath();
        return u"<no view>";
    }
    // A file that is not there gives a marker instead of an empty string, so a target not yet made
    // cannot pass for an empty one; the continuous merge test polls with this.
    static std::string Read(const fs::path& path) {
        std::string text;
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return "<missing>";
        char buffer[4096];
        // Appends only the n bytes really read, so a short last block adds no stale buffer
        // content; a count of zero ends the loop at the end of the file or on an error.
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
        std::fclose(f);
        return text;
    }
    // Found by position: entry 10 of the first top-level menu. Moving entries in that menu breaks
    // this helper even if their ids stay the same.
    plat::HMenu SessionsMenu() { return plat::GetSubMenu(plat::GetSubMenu(m_frame->Menu(), 0), 10); }
    // Joins id and text, as in "33126 &1 ...", so one comparison covers both the command an item
    // sends and what it shows.
    std::vector<std::u16string> SessionItems() {
        std::vector<std::u16string> items;
        const plat::HMenu menu = SessionsMenu();
        for (int32_t i = 0; i < plat::GetMenuItemCount(menu); ++i)
            items.push_back(Orvik::fromUtf8(std::to_string(plat::GetMenuItemID(menu, i))) + u" " +
                            plat::GetMenuString(menu, uint32_t(i), plat::MF_BYPOSITION));
        return items;
    }
    // SendMessage returns only after the handler has run, so tests can check the result on the
    // next line.
    void Command(uint32_t id) { plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, id, 0); }
};

TEST_F(MainFrameSessionsTest, ViewsOrAMergedTargetAndOneRecentEntryPerPath) {
    Start();
    Write(Dir() / "in/a.log", "2026-01-01 10:00:00 a1\n2026-01-01 12:00:00 a2\n");
    Write(Dir() / "in/b.log", "2026-01-01 11:00:00 b1\n");
    // The merge orders lines by time, and this pattern describes the stamps in the logs. That is
    // why b1 of 11:00 lands between a1 of 10:00 and a2 of 12:00, although both a lines come from
    // one file.
    config::GetAppConfigRoot().addDateTimePattern(u"YYYY-MM-DD hh:mm:ss", true);
    const std::vector<std::u16string> inputs = {U(Dir() / "in/a.log"), U(Dir() / "in/b.log")};
    const std::u16string views = WriteSession("a.vnsf", inputs);
    const std::u16string merged = WriteSession("b.vnsf", inputs, [&](CISession& s) {
        s.setMergeToSingleFile(true);
        s.setTargetFile(U(Dir() / "out/m_${YYYY}${MM}${DD}.log").c_str());
    });
    // Only the folder is made; the target file itself is left to the merge.
    fs::create_directories(Dir() / "out");

    m_frame->OpenSession(views, true);
    EXPECT_EQ(ViewPaths(), (std::vector<std::u16string>{U(Dir() / "in/a.log"), U(Dir() / "in/b.log")}));
    EXPECT_EQ(SessionOf(U(Dir() / "in/a.log")), views);
    EXPECT_EQ(SessionOf(U(Dir() / "in/b.log")), views);

    m_frame->OpenSession(merged, true);
    // The target's name depends on the day of the run, so the expected one is expanded from the
    // same template with the current local day: on 15 December 2026 it is m_20261215.log.
    const std::u16string target =
        expandOutputFileName(Calendar::getSystemTime(Calendar::getDay(Calendar::getLocalTime())),
                             U(Dir() / "out/m_${YYYY}${MM}${DD}.log"));
    // Two views of the first session plus one of the merged target; the merged inputs get no views
    // of their own.
    ASSERT_EQ(ViewPaths().size(), 3u);
    EXPECT_EQ(ViewPaths().back(), target);
    EXPECT_EQ(SessionOf(target), merged);
    EXPECT_EQ(Read(Orvik::toUtf8(target)),
              "2026-01-01 10:00:00 a1\n2026-01-01 11:00:00 b1\n2026-01-01 12:00:00 a2\n");
    EXPECT_EQ(RecentSessions(), (std::vector<std::u16string>{merged, views}));

    // Again: one entry per path, the last opened first; the views open as new ones.
    m_frame->OpenSession(views, true);
    EXPECT_EQ(RecentSessions(), (std::vector<std::u16string>{views, merged}));
    // Opening the session again does not reuse its views: 3 + 2 = 5, while the recent list only
    // changes its order.
    EXPECT_EQ(ViewPaths().size(), 5u);
}

TEST_F(MainFrameSessionsTest, ATargetThatCannotBeResetOrIsAnInputOpensNothing) {
    Start();
    Write(Dir() / "in/a.log", "2026-01-01 10:00:00 a1\n");
    std::vector<std::u16string> boxes;
    plat::SetMessageBoxHook([&](plat::Hwnd, std::u16string_view text, std::u16string_view caption, uint32_t) {
        boxes.push_back(std::u16string(caption) + u"|" + std::u16string(text));
        return plat::IDOK;
    });
    // The inner folder makes the target a folder with content, so the later check shows that the
    // reset did not clear it away.
    fs::create_directories(Dir() / "out/folder/inner");
    const std::u16string folderTarget = WriteSession("f.vnsf", {U(Dir() / "in/*.log")}, [&](CISession& s) {
        s.setMergeToSingleFile(true);
        s.setTargetFile(U(Dir() / "out/folder").c_str());
    });
    // The pattern *.log also matches the target a.log. Resetting the target would empty the
    // merge's own input, so the session must be refused before the file is touched.
    const std::u16string inputTarget = WriteSession("i.vnsf", {U(Dir() / "in/*.log")}, [&](CISession& s) {
        s.setMergeToSingleFile(true);
        s.setTargetFile(U(Dir() / "in/a.log").c_str());
    });
    m_frame->OpenSession(folderTarget, true);
    m_frame->OpenSession(inputTarget, true);
    // One box for each refused session. The count is asserted because boxes[0] is read next.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0],
              u"Open session failed -- no access to target!|Reset of target file \"" +
                  U(Dir() / "out/folder") +
                  u"\"failed.\nCheck target path, access rights or applications accessing the file!");
    EXPECT_TRUE(ViewPaths().empty());
    EXPECT_TRUE(fs::is_directory(Dir() / "out/folder/inner"));
    EXPECT_EQ(Read(Dir() / "in/a.log"), "2026-01-01 10:00:00 a1\n");
}

TEST_F(MainFrameSessionsTest, ASessionFileGivenToOpenFileAlsoThroughALink) {
    Start();
    Write(Dir() / "in/a.log", "2026-01-01 10:00:00 a1\n");
    const std::u16string session = WriteSession("s.VNSF", {U(Dir() / "in/a.log")});
    // The link's name has no extension and the file's is in capitals, so the session is recognised
    // only if the link is followed and case is ignored.
    fs::create_symlink(Dir() / "s.VNSF", Dir() / "link");
    // A session may open several views, so OpenFile returns null for it even on success; the views
    // have to be looked up in the frame.
    EXPECT_EQ(m_frame->OpenFile(U(Dir() / "link")), nullptr);
    EXPECT_EQ(ViewPaths(), std::vector<std::u16string>{U(Dir() / "in/a.log")});
    EXPECT_EQ(RecentSessions().size(), 1u);
    EXPECT_EQ(m_frame->OpenFile(session), nullptr);
    EXPECT_EQ(ViewPaths().size(), 2u);
}

TEST_F(MainFrameSessionsTest, TheRecentSessionMenuAndItsCommands) {
    Start();
    // Without recent sessions only the five fixed items stay, the placeholder goes.
    const std::vector<std::u16string> fixed = SessionItems();
    ASSERT_EQ(fixed.size(), 5u);
    EXPECT_EQ(fixed[0], u"33116 &Open...\tCtrl+Shift+O");
    // Refers to the live settings: entries added here are seen by the menu update and by
    // RecentSessions().
    CIRecentSettings recent = config::GetAppConfigRoot().getRecentSettings();

    Write(Dir() / "in/a.log", "2026-01-01 10:00:00 a1\n");
    const std::u16string one = WriteSession("one&two.vnsf", {U(Dir() / "in/a.log")});
    recent.addRecentSession(one.c_str(), true);
    // Called twice on purpose: the second update must replace the first one's items, so the count
    // stays at 5 + 1 and does not grow to 7.
    m_frame->UpdateRecentSessionMenu();
    m_frame->UpdateRecentSessionMenu();
    ASSERT_EQ(SessionItems().size(), 6u);
    // A single & in a menu text marks the access key, so the one in the file name is doubled,
    // while the one before the number stays single.
    EXPECT_EQ(SessionItems()[5], u"33126 &1 " + U(Dir() / "one&&two.vnsf"));

    // These are added behind the first entry, giving 21 paths: one, then gone1 to gone20. The menu
    // shows 20 of them after its five fixed items, so gone20 is left out.
    for (int i = 1; i < 21; ++i)
        recent.addRecentSession(U(Dir() / ("gone" + std::to_string(i))).c_str(), true);
    m_frame->UpdateRecentSessionMenu();
    const std::vector<std::u16string> items = SessionItems();
    ASSERT_EQ(items.size(), 25u);
    // Item 14 is the tenth session, list index 9: id 33126 + 9 = 33135 and path gone9, as index 0
    // is the real session.
    EXPECT_EQ(items[14], u"33135 1&0 " + U(Dir() / "gone9"));
    EXPECT_EQ(items[24], u"33145 20 " + U(Dir() / "gone19"));

    // Beyond the list nothing happens; a deleted session opens nothing and stays listed.
    while (recent.getRecentSessionCount() > 2)
        recent.removeRecentSessionAt(recent.getRecentSessionCount() - 1);
    // Stands for list index 33140 - 33126 = 14, while only two entries are left.
    Command(33140);
    EXPECT_EQ(RecentSessions().size(), 2u);
    // Index 1 is gone1, which has no file. It still moves to the front, which pushes the real
    // session to index 1, so the same command opens that one the next time.
    Command(33127);
    EXPECT_TRUE(ViewPaths().empty());
    EXPECT_EQ(RecentSessions(), (std::vector<std::u16string>{U(Dir() / "gone1"), one}));
    Command(33127);
    EXPECT_EQ(ViewPaths(), std::vector<std::u16string>{U(Dir() / "in/a.log")});
    EXPECT_EQ(RecentSessions().front(), one);

    // Open... keeps the chosen file's folder for the next time.
    fs::create_directories(Dir() / "sessions");
    // The copy has the same pattern under another path, so it counts as a session of its own in
    // the recent list.
    fs::copy_file(Orvik::toUtf8(one), Dir() / "sessions/c.vnsf");
    std::vector<plat::FileDialogRequest> requests;
    plat::FileDialog::SetTestHook(
        [&](const plat::FileDialogRequest& request, plat::FileDialogAnswer& answer) {
            requests.push_back(request);
            answer.files = {U(Dir() / "sessions/c.vnsf")};
            return true;
        });
    Command(33116);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, u"Open session");
    EXPECT_EQ(requests[0].defaultExtension, u"vnsf");
    // The folder is stored with a closing slash, unlike the path it is compared from.
    EXPECT_EQ(std::u16string(recent.getDirectories().getSessionOpenDir()), U(Dir() / "sessions") + u"/");
    EXPECT_EQ(RecentSessions().front(), U(Dir() / "sessions/c.vnsf"));
    EXPECT_EQ(ViewPaths().size(), 2u);
}

TEST_F(MainFrameSessionsTest, StartUpReopensEachSessionOnceAndClosesNothing) {
    Write(Dir() / "in/a.log", "2026-01-01 10:00:00 a1\n");
    Write(Dir() / "in/b.log", "2026-01-01 11:00:00 b1\n");
    Write(Dir() / "plain.log", "2026-01-01 12:00:00 p\n");
    // Both sessions would close all views if the user opened them.
    const auto closing = [](CISession& s) { s.setCloseOtherFiles(true); };
    const std::u16string first = WriteSession("s1.vnsf", {U(Dir() / "in/a.log")}, closing);
    const std::u16string second = WriteSession("s2.vnsf", {U(Dir() / "in/b.log")}, closing);
    ::RecentSettings* recent = config::GetAppConfigRoot().getRecentSettings().get();
    // The second session is listed twice, around a plain file and the first session, so that
    // opening it once for each entry would show as an extra view.
    const std::vector<std::pair<std::u16string, std::u16string>> stored = {{U(Dir() / "in/b.log"), second},
                                                                           {U(Dir() / "plain.log"), u""},
                                                                           {U(Dir() / "in/a.log"), first},
                                                                           {U(Dir() / "in/b.log"), second}};
    // The opened-file entry holds only the path; the session stands in the recent-file setting of
    // the same path, so start-up has to bring the two together.
    for (const auto& [file, session] : stored) {
        CIOpenedFile entry(recent->AddNewOpenedFileView(), false);
        entry.setFilePath(file.c_str());
        CIRecentFileSetting setting(recent->AddNewRecentFileSetting(), false);
        setting.setFilePath(file.c_str());
        setting.setSessionPath(session.c_str());
    }
    // Set, like the entries above, before Start(), because the reopening is part of the start.
    recent->SetReloadOpenFiles(true);
    Start();
    // The plain file comes first, then one view for each session. Had the closing option been
    // obeyed, the last session opened would have removed the views before it.
    EXPECT_EQ(ViewPaths(), (std::vector<std::u16string>{U(Dir() / "plain.log"), U(Dir() / "in/a.log"),
                                                        U(Dir() / "in/b.log")}));
    EXPECT_EQ(RecentSessions(), (std::vector<std::u16string>{second, first}));
}

TEST_F(MainFrameSessionsTest, AContinuousMergeGrowsItsTargetWhileTheViewIsOpen) {
    Start();
    config::GetAppConfigRoot().addDateTimePattern(u"YYYY-MM-DD hh:mm:ss", true);
    Write(Dir() / "in/a.log", "2026-01-01 10:00:00 a1\n");
    Write(Dir() / "in/b.log", "2026-01-01 11:00:00 b1\n");
    const std::u16string session =
        WriteSession("c.vnsf", {U(Dir() / "in/a.log"), U(Dir() / "in/b.log")}, [&](CISession& s) {
            s.setMergeToSingleFile(true);
            s.setContinousMerge(true);
            s.setIdleTimeout(100);
            s.setTargetFile(U(Dir() / "out/c.log").c_str());
        });
    fs::create_directories(Dir() / "out");
    m_frame->OpenSession(session, true);
    ASSERT_EQ(ViewPaths(), std::vector<std::u16string>{U(Dir() / "out/c.log")});
    CLargeFileView* view = m_frame->Views().front()->GetLogView();
    // The view keeps a worker attached, since the merge has to go on after OpenSession returns.
    ASSERT_NE(view->GetAttachedWorker(), nullptr);
    EXPECT_EQ(SessionOf(U(Dir() / "out/c.log")), session);
    // Waits, dispatching, until the target holds the text (or gives up after a minute).
    const auto waitFor = [&](const std::string& text) {
        for (int i = 0; i < 6000 && Read(Dir() / "out/c.log") != text; ++i) {
            // Without this, messages posted to this thread would stay queued while the loop
            // sleeps.
            plat::test::Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Returns the content and not a flag, so a wait that gave up shows in the failed
        // comparison what the target really held.
        return Read(Dir() / "out/c.log");
    };
    EXPECT_EQ(waitFor("2026-01-01 10:00:00 a1\n2026-01-01 11:00:00 b1\n"),
              "2026-01-01 10:00:00 a1\n2026-01-01 11:00:00 b1\n");
    {
        // Appends in place, keeping the bytes already merged; closing the file flushes the new
        // line so that the worker can read it.
        FILE* f = std::fopen((Dir() / "in/b.log").c_str(), "ab");
        std::fputs("2026-01-01 12:00:00 b2\n", f);
        std::fclose(f);
    }
    // The new line is later than everything in the target, so it belongs at the end and the lines
    // already written stay as they were.
    EXPECT_EQ(waitFor("2026-01-01 10:00:00 a1\n2026-01-01 11:00:00 b1\n2026-01-01 12:00:00 b2\n"),
              "2026-01-01 10:00:00 a1\n2026-01-01 11:00:00 b1\n2026-01-01 12:00:00 b2\n");
}

}  // namespace
}  // namespace vuna
