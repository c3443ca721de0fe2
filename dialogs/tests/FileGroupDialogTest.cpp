// The file-group dialog offscreen over groups whose files are written at test time; the matching
// files are found through a finder fixture that holds each scan until it is stopped or released.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestHarness.h"
#include "WindowRecorder.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/CFileGroupDialog.h"
#include "orvik/TextConvert.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/Keys.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/core/Styles.h"
#include "platform/windows/Cursor.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/Focus.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/UiCall.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ListColumnStore.h"
#include "toolkit/TreeListEvent.h"

namespace vuna {
namespace {

namespace fs = std::filesystem;

// Holds every scan until its stop flag is set or the test releases it, then lists the disk.
class HeldFinder : public FileGroupFinder {
public:
    std::vector<Orvik::FileFind::Entry> Find(std::u16string_view pattern, bool recursive,
                                             const std::atomic<bool>* stop) override {
        {
            std::lock_guard hold(m_lock);
            m_patterns.emplace_back(pattern);
        }
        waiting.fetch_add(1);
        while (!released.load() && !(stop && stop->load()))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (onStop && stop && stop->load()) plat::RunOnUiThread(onStop);
        waiting.fetch_sub(1);
        // The whole folder even when stopped: a result that is shown although it should have
        // been dropped is then visible.
        return DiskFileGroupFinder().Find(pattern, recursive, nullptr);
    }
    std::vector<std::u16string> Patterns() {
        std::lock_guard hold(m_lock);
        return m_patterns;
    }
    std::atomic<bool> released{false};
    std::atomic<int> waiting{0};
    // Run on the user-interface thread when a held scan was stopped; set before the scan starts.
    std::function<void()> onStop;

private:
    std::mutex m_lock;
    std::vector<std::u16string> m_patterns;
};

class FileGroupDialogTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        dir = fs::temp_directory_path() / ("vuna-groups-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        program = CIAppConfig(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
        config::SetAppConfigRoot(program.get());
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
        groups = program.getFileGroups();
        MatchingFileUpdate::SetFinder(&finder);
    }
    void TearDown() override {
        finder.released.store(true);
        dialog.reset();
        MatchingFileUpdate::SetFinder(nullptr);
        config::SetAppConfigRoot(nullptr);
        fs::remove_all(dir);
        ActiveWindowTest::TearDown();
    }
    // Group k ("g<k>") selects the k + 1 files of its own folder.
    void AddGroups(int count) {
        for (int k = 0; k < count; ++k) {
            const fs::path folder = dir / ("g" + std::to_string(k));
            fs::create_directories(folder);
            for (int i = 0; i <= k; ++i) std::ofstream(folder / ("f" + std::to_string(i) + ".log")) << i;
            CIFileGroup group(groups.get()->AddNewGroup(), false);
            group.setName(Orvik::fromUtf8("g" + std::to_string(k)).c_str());
            CIFileGroupEntry entry(group.get()->AddNewEntry(), false);
            entry.setFilePattern(Orvik::fromUtf8((folder / "*.log").string()).c_str());
        }
    }
    void Open() {
        dialog = std::make_unique<CFileGroupDialog>(groups);
        ASSERT_TRUE(dialog->Create(Host()));
        hwnd = dialog->GetHwnd();
    }
    MatchingFileUpdate& Update() { return dialog->Matches()->Update(); }
    // Until the running update has handed over and been joined.
    void WaitIdle() {
        while (Update().Running()) {
            plat::test::Drain();
            std::this_thread::yield();
        }
        plat::test::Drain();
    }
    void Click(int64_t line, bool ctrl = false) {
        TreeListEvent event(TreeListEventKind::LeftDown);
        event.line = line;
        event.ctrl = ctrl;
        dialog->Groups()->HandleListEvent(event);
    }
    bool Enabled(int32_t id) const { return plat::IsWindowEnabled(plat::GetDlgItem(hwnd, id)); }
    // The names of the shown matching files.
    std::vector<std::string> Shown() {
        std::vector<std::string> names;
        for (const auto& file : Update().Shown()) names.push_back(Orvik::toUtf8(file.name.c_str()));
        return names;
    }
    std::u16string Folder(int k) const { return Orvik::fromUtf8((dir / ("g" + std::to_string(k))).string()); }

    fs::path dir;
    CIAppConfig program;
    CIFileGroups groups;
    HeldFinder finder;
    std::unique_ptr<CFileGroupDialog> dialog;
    plat::Hwnd hwnd;
};

TEST_F(FileGroupDialogTest, WithoutGroupsNothingIsEnabledAndNoThreadStarts) {
    Open();
    EXPECT_EQ(dialog->Groups()->Count(), 0);
    EXPECT_EQ(dialog->Entries()->Count(), 0);
    EXPECT_EQ(dialog->Matches()->LineCount(), 0);
    EXPECT_FALSE(dialog->CurrentGroup().get());
    for (const int32_t id :
         {CFileGroupDialog::kAddFileId, CFileGroupDialog::kCloseFilesId, CFileGroupDialog::kBrowseSampleId,
          CFileGroupDialog::kMergeFilesId, CFileGroupDialog::kTargetFileId, CFileGroupDialog::kAutoDeleteId,
          CFileGroupDialog::kRemoveFileId}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Enabled(id));
    }
    EXPECT_TRUE(Enabled(CFileGroupDialog::kAddGroupId));
    EXPECT_EQ(Update().Started(), 0);
    EXPECT_TRUE(dialog->TipTitle().empty());
}

// The initialisation's two requests, then two more groups clicked while the first scan is held:
// one thread, one restart with the newest group, and its files shown.
TEST_F(FileGroupDialogTest, QuickSelectionsRunOneUpdateAndOneRestart) {
    AddGroups(3);
    Open();
    EXPECT_EQ(Update().Started(), 1);
    EXPECT_TRUE(Update().RestartPending()) << "the second request of the initialisation overtakes the first";
    Click(1);
    Click(2);
    EXPECT_EQ(dialog->Matches()->LineCount(), 0);
    EXPECT_EQ(dialog->Entries()->Count(), 1);
    finder.released.store(true);
    WaitIdle();
    EXPECT_EQ(Update().Started(), 2);
    const std::vector<std::u16string> patterns = finder.Patterns();
    ASSERT_EQ(patterns.size(), 2u);
    EXPECT_EQ(patterns[0], Folder(0) + u"/*.log");
    EXPECT_EQ(patterns[1], Folder(2) + u"/*.log");
    EXPECT_EQ(dialog->Matches()->LineCount(), 3);
    EXPECT_EQ(Shown().size(), 3u);
    // A stray update message shows the last handed-over files again.
    plat::PostMessage(dialog->Matches()->GetHwnd(), MatchingFileListUpdateMessageId(), 0, 0);
    plat::test::Drain();
    EXPECT_EQ(dialog->Matches()->LineCount(), 3);
    EXPECT_EQ(Update().Started(), 2);
}

// Two groups selected while a scan is held: no current group, both lists empty, the options
// off, and the running result dropped when it arrives; a stray message then shows nothing.
TEST_F(FileGroupDialogTest, TwoSelectedGroupsEmptyTheListsAndDropTheRunningResult) {
    AddGroups(2);
    Open();
    Click(1);
    finder.released.store(true);
    WaitIdle();
    ASSERT_EQ(dialog->Matches()->LineCount(), 2);
    finder.released.store(false);
    Click(0);
    ASSERT_TRUE(Update().Running());
    Click(1, true);
    EXPECT_FALSE(dialog->CurrentGroup().get());
    EXPECT_EQ(dialog->Entries()->Count(), 0);
    for (const int32_t id : {CFileGroupDialog::kAddFileId, CFileGroupDialog::kCloseFilesId,
                             CFileGroupDialog::kMergeFilesId, CFileGroupDialog::kTargetFileId})
        EXPECT_FALSE(Enabled(id)) << id;
    // Released rather than stopped: a result that is not dropped would show g0's file.
    finder.released.store(true);
    WaitIdle();
    EXPECT_EQ(dialog->Matches()->LineCount(), 0);
    EXPECT_TRUE(Shown().empty());
    plat::PostMessage(dialog->Matches()->GetHwnd(), MatchingFileListUpdateMessageId(), 0, 0);
    plat::test::Drain();
    EXPECT_EQ(dialog->Matches()->LineCount(), 0);
}

// Closing while a scan is held: the dialog is disabled and shows the wait cursor while it waits,
// and it returns only once the thread has been joined; a pending restart does not run.
TEST_F(FileGroupDialogTest, ClosingDuringAHeldScanWaitsForTheJoin) {
    AddGroups(2);
    Open();
    // The initialisation's first scan is overtaken at once; its restart is held.
    while (Update().Started() < 2 || finder.waiting.load() == 0) plat::test::Drain();
    bool enabledDuringWait = true;
    plat::HCursor cursorDuringWait;
    int samples = 0;
    finder.onStop = [&] {
        ++samples;
        enabledDuringWait = plat::IsWindowEnabled(hwnd);
        cursorDuringWait = plat::GetCursor();
    };
    Click(1);
    ASSERT_TRUE(Update().RestartPending());
    const plat::HCursor before = plat::GetCursor();
    plat::SendMessage(hwnd, plat::WM_COMMAND, plat::IDCANCEL, 0);
    EXPECT_FALSE(Update().Running());
    EXPECT_EQ(finder.waiting.load(), 0);
    EXPECT_EQ(Update().Started(), 2);
    EXPECT_EQ(samples, 1);
    EXPECT_FALSE(enabledDuringWait);
    EXPECT_EQ(cursorDuringWait, plat::LoadCursor(plat::IDC_WAIT));
    EXPECT_EQ(plat::GetCursor(), before);
    EXPECT_EQ(dialog->EndCode(), plat::IDCANCEL);
}

// Destroying the list while its scan is held returns once the thread is joined; the message the
// thread posted to the gone window is dropped.
TEST_F(FileGroupDialogTest, DestroyingTheDialogDuringAScanJoinsIt) {
    AddGroups(1);
    Open();
    ASSERT_TRUE(Update().Running());
    dialog.reset();
    EXPECT_EQ(finder.waiting.load(), 0);
    plat::test::Drain();
}

// "&Open" on the third of five groups moves it first; the tips warn without blocking; the
// column widths and the placement are stored under their keys.
TEST_F(FileGroupDialogTest, OpenMovesTheGroupFirstAndTipsOnlyWarn) {
    AddGroups(5);
    finder.released.store(true);
    Open();
    WaitIdle();
    Click(2);
    WaitIdle();
    const CIFileGroup third = dialog->CurrentGroup();
    ASSERT_TRUE(third.get());
    EXPECT_EQ(std::u16string(third.getName()), u"g2");

    plat::CheckDlgButton(hwnd, CFileGroupDialog::kMergeFilesId, plat::BST_CHECKED);
    plat::SendMessage(hwnd, plat::WM_COMMAND, CFileGroupDialog::kMergeFilesId, 0);
    EXPECT_TRUE(third.getMergeToSingleFile());
    EXPECT_TRUE(Enabled(CFileGroupDialog::kTargetFileId));
    EXPECT_TRUE(Enabled(CFileGroupDialog::kAutoDeleteId));
    EXPECT_EQ(dialog->TipTitle(), CFileGroupDialog::kNoTargetTitle);
    EXPECT_EQ(dialog->TipControl(), CFileGroupDialog::kTargetFileId);
    plat::SetDlgItemText(hwnd, CFileGroupDialog::kTargetFileId, u"o");
    plat::SendMessage(hwnd, plat::WM_COMMAND,
                      plat::MakeWParam(CFileGroupDialog::kTargetFileId, plat::EN_CHANGE), 0);
    EXPECT_EQ(std::u16string(third.getTargetFile()), u"o");
    EXPECT_TRUE(dialog->TipTitle().empty()) << "the first typed character hides the tip";

    CIFileGroupEntry entry = dialog->Entries()->EntryAt(0);
    entry.setStartOffset(2);
    entry.setEndOffset(1);
    dialog->UpdateControls();
    EXPECT_EQ(dialog->TipTitle(), CFileGroupDialog::kInvalidOffsetsTitle);
    EXPECT_EQ(dialog->TipControl(), CFileGroupDialog::kEntryListId);

    plat::SendMessage(hwnd, plat::WM_COMMAND, CFileGroupDialog::kOpenId, 0);
    EXPECT_EQ(dialog->EndCode(), CFileGroupDialog::kOpenId);
    EXPECT_EQ(dialog->CurrentGroup().get(), third.get());
    ASSERT_EQ(groups.get()->GetGroupCount(), 5u);
    const std::vector<std::u16string> order = [&] {
        std::vector<std::u16string> names;
        for (uint64_t i = 0; i < groups.get()->GetGroupCount(); ++i)
            names.emplace_back(CIFileGroup(groups.get()->GetGroupAt(i), false).getName());
        return names;
    }();
    EXPECT_EQ(order, (std::vector<std::u16string>{u"g2", u"g0", u"g1", u"g3", u"g4"}));
    EXPECT_TRUE(third.getMergeToSingleFile()) << "closing keeps every edit";
    EXPECT_EQ(LoadListColumns(CFileGroupDialog::kListKey).size(), 1u);
    EXPECT_EQ(LoadListColumns(CFileGroupDialog::kEntryListKey).size(), 5u);
    EXPECT_EQ(LoadListColumns(CFileGroupDialog::kMatchListKey).size(), 3u);
    const plat::Rect stored = AppearanceManager::GetInstance().GetStoredWindowRect(
        CFileGroupDialog::kPlacementName, Host(), plat::Rect());
    EXPECT_GT(stored.Width(), 0);
    EXPECT_TRUE(dialog->TipTitle().empty());
}

}  // namespace
}  // namespace vuna

namespace vuna {
namespace {

// The group list has the focus when the dialog opens; Down makes the next group current, and the
// character '-' (WM_CHAR 45) at the dialog adds a group with its name editor open.
TEST_F(FileGroupDialogTest, KeysOfTheGroupList) {
    AddGroups(2);
    finder.released.store(true);
    Open();
    EXPECT_EQ(plat::GetFocus(), dialog->Groups()->GetHwnd());
    plat::SendMessage(dialog->Groups()->GetHwnd(), plat::WM_KEYDOWN, plat::VK_DOWN, 0);
    ASSERT_TRUE(dialog->CurrentGroup().get());
    EXPECT_EQ(std::u16string(dialog->CurrentGroup().getName()), u"g1");
    plat::SendMessage(hwnd, plat::WM_CHAR, 45, 0);
    EXPECT_EQ(groups.get()->GetGroupCount(), 3u);
    EXPECT_EQ(dialog->Groups()->GetSelectedLines(), std::vector<int64_t>{2});
    WaitIdle();
}

// The matching files move the selection with the keys of the editable lists, but nothing edits,
// moves or drops them: those keys are left to the tree-list and the files keep their order.
TEST_F(FileGroupDialogTest, KeysOfTheMatchingFiles) {
    AddGroups(5);
    finder.released.store(true);
    Open();
    Click(4);
    WaitIdle();
    auto* matches = dialog->Matches();
    ASSERT_EQ(matches->LineCount(), 5);
    const std::vector<std::string> files = Shown();
    struct Step {
        uint32_t key;
        bool shift, ctrl, alt;
        bool handled;
        std::vector<int64_t> selected;
    };
    const Step steps[] = {
        {plat::VK_DOWN, false, false, false, true, {0}},
        {plat::VK_DOWN, false, false, false, true, {1}},
        // Taken as a click with Ctrl: the last line joins the selection.
        {plat::VK_END, false, true, false, true, {1, 4}},
        {plat::VK_UP, true, false, false, true, {1, 3, 4}},
        {plat::VK_DOWN, false, false, true, false, {1, 3, 4}},
        {plat::VK_PRIOR, false, false, false, true, {0}},
        {plat::VK_END, false, false, false, false, {0}},
        {'A', false, true, false, true, {0, 1, 2, 3, 4}},
        {plat::VK_HOME, false, true, false, true, {1, 2, 3, 4}},
        {plat::VK_SPACE, false, false, false, true, {0}},
        {plat::VK_INSERT, false, false, false, false, {0}},
        {plat::VK_DELETE, false, false, false, false, {0}},
        {plat::VK_F2, false, false, false, false, {0}},
    };
    for (const Step& step : steps) {
        TreeListEvent event(TreeListEventKind::KeyDown);
        event.value = int32_t(step.key);
        event.shift = step.shift;
        event.ctrl = step.ctrl;
        event.alt = step.alt;
        EXPECT_EQ(matches->HandleListEvent(event), step.handled) << step.key;
        EXPECT_EQ(matches->GetSelectedLines(), step.selected) << step.key;
    }
    TreeListEvent start(TreeListEventKind::DragStart);
    start.line = 0;
    EXPECT_FALSE(matches->HandleListEvent(start));
    TreeListEvent drop(TreeListEventKind::LeftUp);
    drop.line = 3;
    matches->HandleListEvent(drop);
    EXPECT_EQ(Shown(), files);
    EXPECT_EQ(matches->LineCount(), 5);
    TreeListEvent click(TreeListEventKind::LeftDown);
    click.line = 5;
    EXPECT_FALSE(matches->HandleListEvent(click)) << "beyond the files";
    click.line = 2;
    EXPECT_TRUE(matches->HandleListEvent(click));
    EXPECT_EQ(matches->GetSelectedLines(), std::vector<int64_t>{2});
}

}  // namespace
}  // namespace vuna

namespace vuna {
namespace {

// The size and date cells of the matching-file list; a remote file has neither.
TEST(MatchingFileCellsTest, SizesDatesAndRemoteRowsAsTable) {
    const char* zone = std::getenv("TZ");
    const std::string saved = zone ? zone : "";
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
    // 2024-07-01 12:00:00 UTC, 14:00 in Berlin's summer time.
    constexpr uint64_t kTicks = (1719835200ull + 11644473600ull) * 10000000ull;
    struct Case {
        uint64_t size;
        const char16_t* sizeText;
    };
    const Case cases[] = {
        {0, u"0 bytes"},           {1048575, u"1048575 bytes"},
        {1048576, u"1.000 MB"},    {1073741823, u"1.023.999 MB"},
        {1073741824, u"1.000 GB"},
    };
    for (const Case& c : cases) {
        Orvik::FileFind::Entry file;
        file.size = c.size;
        file.lastWriteTime = FileTime{uint32_t(kTicks & 0xFFFFFFFFu), uint32_t(kTicks >> 32)};
        file.name = SingleStoredString(u"a.log");
        file.folder = SingleStoredString(u"/var/log");
        EXPECT_EQ(MatchingFileCellText(file, 2), c.sizeText);
        EXPECT_EQ(MatchingFileCellText(file, 1), u"2024/07/01 - 14:00:00");
        EXPECT_EQ(MatchingFileCellText(file, 0), u"/var/log/a.log");
    }
    Orvik::FileFind::Entry remote;
    remote.index = -1;
    remote.name = SingleStoredString(u"a.log");
    remote.folder = SingleStoredString(u"https://host/logs/");
    EXPECT_EQ(MatchingFileCellText(remote, 0), u"https://host/logs/a.log");
    EXPECT_EQ(MatchingFileCellText(remote, 1), u"");
    EXPECT_EQ(MatchingFileCellText(remote, 2), u"");
    if (zone)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

}  // namespace
}  // namespace vuna

namespace vuna {
namespace {

// Ten requests during one held scan give exactly one further scan, over the last group.
TEST_F(FileGroupDialogTest, TenRequestsDuringOneScanGiveOneFurtherScan) {
    AddGroups(3);
    Open();
    while (Update().Started() < 2 || finder.waiting.load() == 0) plat::test::Drain();
    for (int i = 0; i < 10; ++i)
        dialog->Matches()->StartUpdate(CIFileGroup(groups.get()->GetGroupAt(uint64_t(i % 3)), false));
    finder.released.store(true);
    WaitIdle();
    EXPECT_EQ(Update().Started(), 3);
    const std::vector<std::u16string> patterns = finder.Patterns();
    ASSERT_EQ(patterns.size(), 3u);
    EXPECT_EQ(patterns.back(), Folder(0) + u"/*.log") << "the tenth request asked for g0";
    EXPECT_EQ(dialog->Matches()->LineCount(), 1);
}

// The enabled controls and the tip by state of the current group.
TEST_F(FileGroupDialogTest, UpdateControlsAsTable) {
    AddGroups(2);
    finder.released.store(true);
    Open();
    WaitIdle();
    CIFileGroupEntry second(CIFileGroup(groups.get()->GetGroupAt(0), false).get()->AddNewEntry(), false);
    struct Case {
        const char* name;
        std::vector<int64_t> groupsSelected;
        bool merge;
        const char16_t* target;
        int start, end;
        std::vector<int64_t> entriesSelected;
        bool addFile, target1073, remove;
        const char16_t* tip;
    };
    const Case cases[] = {
        {"two groups", {0, 1}, false, u"", 0, 0, {}, false, false, false, u""},
        {"one group", {0}, false, u"", 0, 0, {}, true, false, false, u""},
        {"merging without a target",
         {0},
         true,
         u"",
         0,
         0,
         {},
         true,
         true,
         false,
         CFileGroupDialog::kNoTargetTitle},
        {"merging with a target", {0}, true, u"/tmp/out.log", 0, 0, {}, true, true, false, u""},
        {"inverted offsets",
         {0},
         false,
         u"",
         2,
         1,
         {},
         true,
         false,
         false,
         CFileGroupDialog::kInvalidOffsetsTitle},
        {"the target tip first",
         {0},
         true,
         u"",
         2,
         1,
         {},
         true,
         true,
         false,
         CFileGroupDialog::kNoTargetTitle},
        {"one entry selected", {0}, false, u"", 0, 0, {1}, true, false, true, u""},
        {"two entries selected", {0}, false, u"", 0, 0, {0, 1}, true, false, false, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CIFileGroup g0(groups.get()->GetGroupAt(0), false);
        g0.setMergeToSingleFile(c.merge);
        g0.setTargetFile(c.target);
        second.setStartOffset(c.start);
        second.setEndOffset(c.end);
        dialog->Groups()->ClearSelection(false);
        for (const int64_t line : c.groupsSelected) dialog->Groups()->SelectLine(line, 0, false, true);
        dialog->OnCurrentLineChanged(nullptr);
        for (const int64_t line : c.entriesSelected) dialog->Entries()->SelectLine(line, 0, false, true);
        dialog->UpdateControls();
        EXPECT_EQ(Enabled(CFileGroupDialog::kAddFileId), c.addFile);
        EXPECT_EQ(Enabled(CFileGroupDialog::kMergeFilesId), c.addFile);
        EXPECT_EQ(Enabled(CFileGroupDialog::kTargetFileId), c.target1073);
        EXPECT_EQ(Enabled(CFileGroupDialog::kAutoDeleteId), c.target1073);
        EXPECT_EQ(Enabled(CFileGroupDialog::kRemoveFileId), c.remove);
        EXPECT_TRUE(Enabled(CFileGroupDialog::kMergeTimeStampsId));
        EXPECT_EQ(plat::IsDlgButtonChecked(hwnd, CFileGroupDialog::kMergeFilesId) == plat::BST_CHECKED,
                  c.merge && c.addFile);
        EXPECT_EQ(dialog->TipTitle(), c.tip);
        WaitIdle();
    }
}

}  // namespace
}  // namespace vuna
