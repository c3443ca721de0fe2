// Opening file groups: the merges into a target and the sample file that gives folder and day.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <filesystem>
#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include "config/AppConfigRoot.h"
#include "config/XMLConfigFactoryImpl.h"
#include "orvik/FileSystem.h"
#include "orvik/TextConvert.h"
#include "platform/controls/FileDialog.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/Styles.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Menu.h"
#include "platform/core/MenuConstants.h"
#include "platform/windows/UiCall.h"
#include "TestHarness.h"
#include "toolkit/ProgressDlg.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna {
namespace {

namespace fs = std::filesystem;
using test::MainFrameTempFolderFixture;

std::u16string U(const fs::path& path) { return Orvik::fromUtf8(path.string()); }

template <class Owner>
void AddEntry(Owner& owner, const std::u16string& pattern, const std::u16string& prefix = u"") {
    CIFileGroupEntry entry(owner.get()->AddNewEntry(), false);
    entry.setFilePattern(pattern.c_str());
    entry.setMergePrefix(prefix.c_str());
}

class MainFrameFileGroupsTest : public MainFrameTempFolderFixture {
protected:
    void TearDown() override {
        plat::FileDialog::SetTestHook(nullptr);
        plat::SetMessageBoxHook(nullptr);
        MainFrameTempFolderFixture::TearDown();
    }
    fs::path Dir() { return fs::path(m_temp.Path()); }
    void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        test::WriteFile(path.string(), text);
    }
    CIFileGroup NewGroup(const std::u16string& name) {
        CIFileGroups groups = config::GetAppConfigRoot().getFileGroups();
        CIFileGroup group(groups.get()->AddNewGroup(), false);
        group.setName(name.c_str());
        return group;
    }
    static CISession NewSession() {
        return CISession(GetConfigFactory()->CreateConfigObject(Session::kTypeId), false);
    }
    std::vector<std::u16string> ViewPaths() {
        std::vector<std::u16string> paths;
        for (CFileView* view : m_frame->Views()) paths.push_back(view->GetLogView()->GetFilePath());
        return paths;
    }
    static std::string Read(const fs::path& path) {
        std::string text;
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return "<missing>";
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
        std::fclose(f);
        return text;
    }
    const CMainFrame::MergeSettings kSettings{{u"YYYY-MM-DD hh:mm:ss"}, u"UTF8"};
};

TEST_F(MainFrameFileGroupsTest, MergesConcatenateOrInterleaveAndKeepWhatTheyDidNotWrite) {
    Write(Dir() / "in/a.log", "2026-01-01 10:00:00 a1\n2026-01-01 12:00:00 a2\n");
    Write(Dir() / "in/b.log", "2026-01-01 11:00:00 b1\n");
    SYSTEMTIME day{};
    day.wYear = 2024, day.wMonth = 3, day.wDay = 7, day.wHour = 15;
    std::atomic<uint16_t> position{0};
    std::atomic<bool> cancel{false};

    // A group without MergeTimeStamps writes its inputs one after the other, into the day's name.
    CIFileGroup group = NewGroup(u"g");
    AddEntry(group, U(Dir() / "in/a.log"));
    AddEntry(group, U(Dir() / "in/b.log"));
    group.setTargetFile(U(Dir() / "out/g_${YYYY}${MM}${DD}.log").c_str());
    fs::create_directories(Dir() / "out");
    SYSTEMTIME date = day;
    const std::u16string grouped =
        CMainFrame::MergeFileGroup(group, date, nullptr, kSettings, &position, &cancel, nullptr);
    EXPECT_EQ(grouped, U(Dir() / "out/g_20240307.log"));
    EXPECT_EQ(date.wHour, 0);
    EXPECT_EQ(Read(Dir() / "out/g_20240307.log"),
              "2026-01-01 10:00:00 a1\n2026-01-01 12:00:00 a2\n2026-01-01 11:00:00 b1\n");

    // A session merges by time stamps, whatever its own MergeTimeStamps says.
    CISession session = NewSession();
    AddEntry(session, U(Dir() / "in/*.log"));
    session.setTargetFile(U(Dir() / "out/s.log").c_str());
    date = day;
    EXPECT_EQ(CMainFrame::MergeSession(session, date, nullptr, kSettings, &position, &cancel, nullptr),
              U(Dir() / "out/s.log"));
    EXPECT_EQ(Read(Dir() / "out/s.log"),
              "2026-01-01 10:00:00 a1\n2026-01-01 11:00:00 b1\n2026-01-01 12:00:00 a2\n");

    // A target that is one of the inputs is refused, and the input stays as it was.
    const std::string before = Read(Dir() / "in/a.log");
    session.setTargetFile(U(Dir() / "in/a.log").c_str());
    date = day;
    EXPECT_EQ(CMainFrame::MergeSession(session, date, nullptr, kSettings, &position, &cancel, nullptr), u"");
    EXPECT_EQ(Read(Dir() / "in/a.log"), before);

    // A folder at the target path fails the merge and is not removed.
    fs::create_directories(Dir() / "out/folder/inner");
    session.setTargetFile(U(Dir() / "out/folder").c_str());
    date = day;
    EXPECT_EQ(CMainFrame::MergeSession(session, date, nullptr, kSettings, &position, &cancel, nullptr), u"");
    EXPECT_TRUE(fs::is_directory(Dir() / "out/folder/inner"));

    // A file the merge did not open stays (no input at all), one it opened and left half
    // written goes (stopped).
    Write(Dir() / "out/kept.log", "kept\n");
    CISession empty = NewSession();
    AddEntry(empty, U(Dir() / "none/*.log"));
    empty.setTargetFile(U(Dir() / "out/kept.log").c_str());
    date = day;
    EXPECT_EQ(CMainFrame::MergeSession(empty, date, nullptr, kSettings, &position, &cancel, nullptr), u"");
    EXPECT_EQ(Read(Dir() / "out/kept.log"), "kept\n");
    std::atomic<uint8_t> stop{1};
    session.setTargetFile(U(Dir() / "out/stopped.log").c_str());
    date = day;
    EXPECT_EQ(CMainFrame::MergeSession(session, date, nullptr, kSettings, &position, &cancel, &stop), u"");
    EXPECT_FALSE(fs::exists(Dir() / "out/stopped.log"));

    // Cancelled while the folders are searched: nothing is written.
    cancel.store(true);
    session.setTargetFile(U(Dir() / "out/cancelled.log").c_str());
    date = day;
    EXPECT_EQ(CMainFrame::MergeSession(session, date, nullptr, kSettings, &position, &cancel, nullptr), u"");
    EXPECT_FALSE(fs::exists(Dir() / "out/cancelled.log"));
}

TEST_F(MainFrameFileGroupsTest, TheSampleFileGivesFolderAndDay) {
    Start();
    for (const char* name : {"app_2024-03-07.log", "app_2024-03-08.log", "other.log"})
        Write(Dir() / "logs" / name, "2026-01-01 10:00:00 x\n");
    CIFileGroup group = NewGroup(u"daily");
    group.setBrowseForFile(true);
    // The folder of the pattern is replaced by the sample's.
    AddEntry(group, u"/nowhere/app_${YYYY}-${MM}-${DD}.log");
    std::u16string sample;
    std::vector<plat::FileDialogRequest> requests;
    plat::FileDialog::SetTestHook(
        [&](const plat::FileDialogRequest& request, plat::FileDialogAnswer& answer) {
            requests.push_back(request);
            if (sample.empty()) return false;
            answer.files = {sample};
            return true;
        });
    std::vector<std::u16string> boxes;
    plat::SetMessageBoxHook([&](plat::Hwnd, std::u16string_view text, std::u16string_view caption, uint32_t) {
        boxes.push_back(std::u16string(caption) + u"|" + std::u16string(text));
        return plat::IDOK;
    });
    const std::u16string key = u"Group.daily";

    // Cancelled: nothing opens and no folder is stored.
    m_frame->OpenFileGroup(group);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, u"Open sample file");
    EXPECT_TRUE(ViewPaths().empty());
    EXPECT_EQ(m_frame->GetRecentDirectory(key), u"");

    // A sample without the group's date: the warning, nothing opened.
    sample = U(Dir() / "logs/other.log");
    m_frame->OpenFileGroup(group);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              u"No usable pattern detected!|No date/time pattern detected in file \n" + sample + u".");
    EXPECT_TRUE(ViewPaths().empty());

    // The sample's day opens that day's file from the sample's folder, which the group keeps.
    sample = U(Dir() / "logs/app_2024-03-07.log");
    m_frame->OpenFileGroup(group);
    EXPECT_EQ(ViewPaths(), std::vector<std::u16string>{sample});
    EXPECT_EQ(m_frame->GetRecentDirectory(key), U(Dir() / "logs") + u"/");
    EXPECT_EQ(requests.back().initialFolder, U(Dir() / "logs") + u"/");
    EXPECT_EQ(boxes.size(), 1u);

    // Without date placeholders there is no date check: every file of the folder.
    CIFileGroup plain = NewGroup(u"plain");
    plain.setBrowseForFile(true);
    AddEntry(plain, u"/nowhere/other.log");
    sample = U(Dir() / "logs/app_2024-03-08.log");
    m_frame->OpenFileGroup(plain);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(ViewPaths().size(), 2u);
    EXPECT_EQ(ViewPaths().back(), U(Dir() / "logs/other.log"));
}

TEST_F(MainFrameFileGroupsTest, AMergingGroupOpensItsTargetWithDeleteOnClose) {
    Start();
    Write(Dir() / "in/a.log", "2026-01-01 10:00:00 a\n");
    Write(Dir() / "in/b.log", "2026-01-01 09:00:00 b\n");
    fs::create_directories(Dir() / "out");
    CIFileGroup group = NewGroup(u"merged");
    AddEntry(group, U(Dir() / "in/*.log"));
    group.setMergeToSingleFile(true);
    group.setAutoDeleteMergeTarget(true);
    group.setTargetFile(U(Dir() / "out/m.log").c_str());
    m_frame->OpenFileGroup(group);
    ASSERT_EQ(ViewPaths(), std::vector<std::u16string>{U(Dir() / "out/m.log")});
    EXPECT_TRUE(m_frame->Views().front()->GetLogView()->GetDeleteOnClose());
    EXPECT_EQ(Read(Dir() / "out/m.log").size(), 44u);
}

// The merge's window says what it does. The target is a pipe, so the merge waits in opening it
// until the test has seen the text and opens the reading end.
TEST_F(MainFrameFileGroupsTest, TheMergeWindowSaysWhatTheMergeDoes) {
    Start();
    Write(Dir() / "in/a.log", "2026-01-01 10:00:00 a\n");
    Write(Dir() / "in/b.log", "2026-01-01 09:00:00 b\n");
    fs::create_directories(Dir() / "out");
    const fs::path pipe = Dir() / "out/m.pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    CIFileGroup group = NewGroup(u"piped");
    AddEntry(group, U(Dir() / "in/*.log"));
    group.setMergeToSingleFile(true);
    group.setTargetFile(U(pipe).c_str());
    const std::u16string expected = u"Appending 2 files one after the other into " + U(pipe);
    // Asks the user-interface thread, which pumps while the merge runs, for the window's text.
    std::u16string seen;
    int reader = -1;
    std::atomic<bool> finished{false};
    std::thread watcher([&] {
        for (int pass = 0; pass < 6000 && seen != expected; ++pass) {
            plat::RunOnUiThread([&] {
                // The window writes a new text at most twice a second of the test clock.
                plat::test::Clock().Advance(100);
                for (plat::Hwnd w = plat::GetFocus(); w; w = plat::GetParent(w))
                    if (plat::GetWindowText(w) == u"Merging files...")
                        seen = plat::GetDlgItemText(w, CProgressDlg::kStatusId);
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Also when never seen, so that the merge ends and the test fails.
        reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        finished.store(true);
    });
    m_frame->OpenFileGroup(group);
    // The watcher may still wait for this thread.
    while (!finished.load()) plat::test::Drain();
    watcher.join();
    EXPECT_EQ(seen, expected);
    ASSERT_GE(reader, 0);
    char text[256] = {};
    EXPECT_EQ(::read(reader, text, sizeof text), 44);
    ::close(reader);
    // Not a regular file: nothing to show.
    EXPECT_TRUE(ViewPaths().empty());
}

std::vector<std::u16string> MenuItems(plat::HMenu menu) {
    std::vector<std::u16string> items;
    for (int32_t i = 0; i < plat::GetMenuItemCount(menu); ++i)
        items.push_back(Orvik::fromUtf8(std::to_string(plat::GetMenuItemID(menu, i))) + u" " +
                        plat::GetMenuString(menu, uint32_t(i), plat::MF_BYPOSITION));
    return items;
}

// The delivered menu has no file-group popup and keeps its items; a popup put there lists the
// first twenty groups above its own two items, the same after every rebuild; the commands open
// the group of their number and do nothing past the groups.
TEST_F(MainFrameFileGroupsTest, TheFileGroupMenuAndItsCommands) {
    Start();
    const plat::HMenu file = plat::GetSubMenu(m_frame->Menu(), 0);
    ASSERT_TRUE(file);
    const std::vector<std::u16string> delivered = MenuItems(file);
    NewGroup(u"g");
    m_frame->UpdateFileGroupMenu();
    EXPECT_EQ(MenuItems(file), delivered);

    const plat::HMenu popup = plat::CreatePopupMenu();
    plat::AppendMenu(popup, plat::MF_STRING, 33084, u"&Settings...");
    plat::AppendMenu(popup, plat::MF_STRING, 1, u"own");
    ASSERT_TRUE(
        plat::InsertMenu(file, 3, plat::MF_BYPOSITION | plat::MF_POPUP, uintptr_t(popup), u"File &groups"));
    CIFileGroups groups = config::GetAppConfigRoot().getFileGroups();
    NewGroup(u"a&b");
    m_frame->UpdateFileGroupMenu();
    m_frame->UpdateFileGroupMenu();
    EXPECT_EQ(MenuItems(popup), (std::vector<std::u16string>{u"33085 &1 g", u"33086 &2 a&&b", u"0 ",
                                                             u"33084 &Settings...", u"1 own"}));
    for (int i = 2; i < 21; ++i) NewGroup(u"n" + Orvik::fromUtf8(std::to_string(i)));
    m_frame->UpdateFileGroupMenu();
    std::vector<std::u16string> items = MenuItems(popup);
    ASSERT_EQ(items.size(), 23u);
    EXPECT_EQ(items[9], u"33094 1&0 n9");
    EXPECT_EQ(items[19], u"33104 20 n19");
    EXPECT_EQ(items[20], u"0 ");
    while (groups.get()->GetGroupCount() > 0) {
        CIFileGroup last(groups.get()->GetGroupAt(groups.get()->GetGroupCount() - 1), false);
        groups.get()->RemoveGroup(last.get());
    }
    m_frame->UpdateFileGroupMenu();
    EXPECT_EQ(MenuItems(popup), (std::vector<std::u16string>{u"33084 &Settings...", u"1 own"}));

    Write(Dir() / "in/a.log", "a\n");
    Write(Dir() / "in/b.log", "b\n");
    CIFileGroup first = NewGroup(u"first");
    AddEntry(first, U(Dir() / "in/a.log"));
    CIFileGroup second = NewGroup(u"second");
    AddEntry(second, U(Dir() / "in/b.log"));
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 33087, 0);
    EXPECT_TRUE(ViewPaths().empty());
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 33086, 0);
    EXPECT_EQ(ViewPaths(), std::vector<std::u16string>{U(Dir() / "in/b.log")});
}

TEST_F(MainFrameFileGroupsTest, RecentDirectoriesKeepOneEntryPerKeyAndTheNewestFifty) {
    Start();
    ::Directories* dirs = config::GetAppConfigRoot().getRecentSettings().getDirectories().get();
    ASSERT_NE(dirs, nullptr);
    const auto key = [](int i) { return u"Group." + Orvik::fromUtf8(std::to_string(i)); };
    const auto front = [&] {
        return std::u16string(CINamedString(dirs->GetTaggedDirAt(0), false).getName());
    };
    for (int i = 0; i < 50; ++i) m_frame->AddRecentDirectory(key(i), u"/d/" + key(i) + u"/");
    m_frame->AddRecentDirectory(key(3), u"/again/");
    EXPECT_EQ(dirs->GetTaggedDirCount(), 50u);
    EXPECT_EQ(front(), key(3));
    m_frame->AddRecentDirectory(key(50), u"/d/last/");
    EXPECT_EQ(dirs->GetTaggedDirCount(), 50u);
    EXPECT_EQ(front(), key(50));
    // The oldest goes: key 0, since key 3 came back to the front.
    EXPECT_EQ(m_frame->GetRecentDirectory(key(0)), u"");
    EXPECT_EQ(m_frame->GetRecentDirectory(key(1)), u"/d/Group.1/");
    EXPECT_EQ(m_frame->GetRecentDirectory(key(3)), u"/again/");
}

}  // namespace
}  // namespace vuna
