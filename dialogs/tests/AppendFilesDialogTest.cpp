// The append list and the append files dialog run offscreen over files written at test time; the
// file dialog is answered by the tests.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TestHarness.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/CAppendFilesDialog.h"
#include "dialogs/CAppendList.h"
#include "orvik/TextConvert.h"
#include "platform/controls/FileDialog.h"
#include "platform/core/Codes.h"
#include "platform/core/Keys.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/shell/FileDrop.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ColorShading.h"
#include "toolkit/ListColumnStore.h"
#include "toolkit/TreeListEvent.h"

namespace vuna {
namespace {

namespace fs = std::filesystem;
// Matches the stamps that Stamped() writes, such as "2026-01-05 10:00:00"; a file without one has
// no detected time.
const std::vector<std::u16string> kPatterns = {u"YYYY-MM-DD hh:mm:ss"};

// Gives each test a directory of its own, a fresh configuration root and a scripted file dialog. A
// test writes its files, fills chosen, then calls Open(), which runs the posted Add; after that it
// drives the list directly or sends commands to the dialog window.
class AppendTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        // Process id and test name keep parallel runs apart; whatever an earlier run left under
        // the same name is removed first.
        dir = fs::temp_directory_path() / ("vuna-append-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        program = CIAppConfig(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
        config::SetAppConfigRoot(program.get());
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
        plat::FileDialog::SetTestHook(
            [this](const plat::FileDialogRequest& request, plat::FileDialogAnswer& answer) {
                // Each request is recorded for the test to inspect. With chosen empty the hook
                // returns false, as if the user had cancelled, so only the own entry stays listed.
                requests.push_back(request);
                if (chosen.empty()) return false;
                answer.files = chosen;
                return true;
            });
    }
    void TearDown() override {
        // The dialog goes first, while the configuration root is still set. The hook captures this
        // fixture and so must be removed before the fixture is destroyed.
        dialog.reset();
        plat::FileDialog::SetTestHook({});
        config::SetAppConfigRoot(nullptr);
        fs::remove_all(dir);
        ActiveWindowTest::TearDown();
    }
    // Each file is born after the one before: file times are coarse, so the file is made again
    // until the clock has moved on.
    std::u16string Write(const std::string& name, const std::string& content) {
        const fs::path path = dir / name;
        for (;;) {
            fs::remove(path);
            // The temporary stream is closed at the end of this statement, so the content is
            // written out before the times are read.
            std::ofstream(path, std::ios::binary) << content;
            struct statx st {};
            ::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &st);
            // Not every file system reports a birth time; the mask tells, and the modification
            // time stands in, which for a file just written is nearly the same.
            const statx_timestamp t = (st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_mtime;
            // Nanoseconds since 1970 are about 1.8e18, beyond the 53 bits a double holds exactly,
            // so close times could compare equal in one.
            const long double born = (long double)t.tv_sec * 1e9L + t.tv_nsec;
            // Strictly later, so two files never tie when the list sorts by creation time.
            if (born > lastBorn) {
                lastBorn = born;
                break;
            }
        }
        return Orvik::fromUtf8(path.string());
    }
    long double lastBorn = 0;
    // A log whose first line is stamped with the day of January 2026.
    std::u16string Stamped(const std::string& name, int day) {
        // Day 5 gives "2026-01-05 10:00:00 start"; the two-digit day keeps the stamp in the form
        // of kPatterns.
        char line[64];
        std::snprintf(line, sizeof line, "2026-01-%02d 10:00:00 start\nmore\n", day);
        return Write(name, line);
    }
    // chosen must be filled before this call, since the hook reads it while the queue is drained.
    // Creation is checked with EXPECT because ASSERT needs a function returning void.
    CAppendFilesDialog& Open(const std::u16string& own) {
        dialog = std::make_unique<CAppendFilesDialog>(own, kPatterns);
        EXPECT_TRUE(dialog->Create(Host()));
        plat::ShowWindow(dialog->GetHwnd(), plat::SW_SHOW);
        // The posted Add opens the file dialog, which the hook answers.
        plat::test::Drain();
        return *dialog;
    }
    CAppendList& List() { return *dialog->List(); }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const std::u16string& p : List().Paths())
            names.push_back(fs::path(Orvik::toUtf8(p)).filename().string());
        return names;
    }
    // Clears first, then adds line by line: the last argument of SelectLine keeps what is already
    // selected, so gaps such as 1 and 3 are possible.
    void Select(std::initializer_list<int64_t> lines) {
        List().ClearSelection(false);
        for (int64_t l : lines) List().SelectLine(l, 0, false, true);
    }
    bool Enabled(int32_t id) { return plat::IsWindowEnabled(plat::GetDlgItem(dialog->GetHwnd(), id)); }
    // Bypasses the window and hands the event straight to the list, with no modifier held; the key
    // code travels in value.
    void Event(TreeListEventKind kind, int64_t line, int32_t key = 0) {
        TreeListEvent e(kind);
        e.line = line;
        e.value = key;
        e.shift = e.ctrl = false;
        List().HandleListEvent(e);
    }

    fs::path dir;
    CIAppConfig program;
    std::unique_ptr<CAppendFilesDialog> dialog;
    std::vector<plat::FileDialogRequest> requests;
    std::vector<std::u16string> chosen;
};

TEST_F(AppendTest, OpensWithTheOwnEntryAndTheFileDialog) {
    const std::u16string own = Stamped("own.log", 5);
    CAppendFilesDialog& d = Open(own);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, u"Select files to append:");
    EXPECT_TRUE(requests[0].filter.empty());
    ASSERT_EQ(List().Count(), 1u);
    // Column 3 is the path, and the asterisk in front marks the own entry.
    EXPECT_EQ(List().CellText(0, 3), u"* " + own);
    TreeListCellInfo cell;
    cell.textColor = plat::ColorRef(0x102030);
    cell.backColor = plat::ColorRef(0xF0E0D0);
    for (int32_t column = 0; column < 4; ++column) {
        // A fresh copy for each column, because GetCellInfo overwrites the colours and the shades
        // are measured from the original ones.
        TreeListCellInfo c = cell;
        ASSERT_TRUE(List().GetCellInfo(0, column, column, c));
        EXPECT_EQ(c.textColor, ShadeColor(cell.textColor, 10)) << column;
        EXPECT_EQ(c.backColor, ShadeColor(cell.backColor, 30)) << column;
    }
    // OK with the own entry alone hands back that one path.
    plat::SendMessage(d.GetHwnd(), plat::WM_COMMAND, plat::IDOK, 0);
    EXPECT_EQ(d.EndCode(), plat::IDOK);
    EXPECT_EQ(d.Result(), std::vector<std::u16string>{own});
    EXPECT_EQ(LoadListColumns(CAppendFilesDialog::kListKey).size(), 4u);
    // The fallback passed here is an empty rectangle, so a result that is not empty shows that
    // closing with OK stored the placement.
    EXPECT_FALSE(AppearanceManager::GetInstance()
                     .GetStoredWindowRect(CAppendFilesDialog::kPlacementName, Host(), plat::Rect())
                     .IsEmpty());
}

TEST_F(AppendTest, EntriesSortByDetectedTimeElseByCreationTime) {
    // Created in the order c, a, b; stamped a < b < c.
    const std::u16string c = Stamped("c.log", 9);
    const std::u16string a = Stamped("a.log", 1);
    const std::u16string b = Stamped("b.log", 3);
    // Picked in an order that is neither the creation order nor that of the whole list, so the
    // result below can only come from sorting.
    chosen = {b, c};
    Open(a);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.log", "b.log", "c.log"}));
    EXPECT_NE(List().CellText(0, 1), u"n/a");
    // One file without a stamp: all by creation time.
    const std::u16string plain = Write("plain.log", "no time here\n");
    List().AddFile(plain);
    EXPECT_EQ(Names(), (std::vector<std::string>{"c.log", "a.log", "b.log", "plain.log"}));
    EXPECT_EQ(List().CellText(3, 1), u"n/a");
    // Listed once, however often it is added.
    List().AddFile(b);
    // Both are listed, a as the own entry and b as a chosen one, so the count stays at four.
    dialog->AddFiles({b, a});
    EXPECT_EQ(List().Count(), 4u);
}

// Sizes are divided by 1024 and rounded down: 1023 bytes give 0 kB, and 4097 give 4 kB, not 5.
TEST_F(AppendTest, SizesInWholeKilobytes) {
    struct Case {
        size_t bytes;
        const char16_t* text;
    };
    const Case cases[] = {{1023, u"0 kB"}, {1024, u"1 kB"}, {4097, u"4 kB"}};
    Open(Stamped("own.log", 1));
    for (const Case& c : cases) {
        const std::u16string path = Write("s" + std::to_string(c.bytes), std::string(c.bytes, 'x'));
        List().AddFile(path);
        bool found = false;
        for (size_t i = 0; i < List().Count(); ++i) {
            // Adding sorts the list, so the entry is looked up by its path and not expected at a
            // fixed line.
            if (List().Entry(i).path != path) continue;
            EXPECT_EQ(List().CellText(int64_t(i), 2), c.text);
            found = true;
        }
        EXPECT_TRUE(found);
    }
}

// Starts with five files, f0 as the own entry, stamped on days 1 to 5. Stamps, creation times and
// numbers all agree, so the untouched order reads 0 1 2 3 4 and any move shows up in Order().
class AppendFiveTest : public AppendTest {
protected:
    void SetUp() override {
        AppendTest::SetUp();
        const std::u16string own = Stamped("f0.log", 1);
        for (int i = 1; i < 5; ++i) chosen.push_back(Stamped("f" + std::to_string(i) + ".log", 1 + i));
        Open(own);
        ASSERT_EQ(Names(), (std::vector<std::string>{"f0.log", "f1.log", "f2.log", "f3.log", "f4.log"}));
    }
    std::vector<std::string> Order() {
        std::vector<std::string> order;
        // The second character of the name: "f3.log" becomes "3".
        for (const std::string& n : Names()) order.push_back(n.substr(1, 1));
        return order;
    }
};

TEST_F(AppendFiveTest, MoveKeepsTheBlockSelected) {
    Select({1, 3});
    plat::SendMessage(dialog->GetHwnd(), plat::WM_COMMAND, CAppendFilesDialog::kMoveUpId, 0);
    EXPECT_EQ(Order(), (std::vector<std::string>{"1", "0", "3", "2", "4"}));
    EXPECT_EQ(List().GetSelectedLines(), (std::vector<int64_t>{0, 2}));
    // The top block does not move further up.
    Select({0, 1});
    List().MoveSelected(-1);
    EXPECT_EQ(Order(), (std::vector<std::string>{"1", "0", "3", "2", "4"}));
}

TEST_F(AppendFiveTest, DragMovesOnReleaseOnly) {
    struct Case {
        const char* name;
        int64_t releaseLine;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"below the last line", 9, {"0", "3", "4", "1", "2"}},
        {"focus lost", -1, {"0", "1", "2", "3", "4"}},
        {"on the start line", 1, {"0", "1", "2", "3", "4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the time order.
        List().AddFile(chosen[0]);
        Select({1, 2});
        // The press lands on a line already selected and must keep the whole selection, otherwise
        // only one line would move.
        Event(TreeListEventKind::LeftDown, 1);
        Event(TreeListEventKind::DragStart, 1);
        EXPECT_TRUE(List().DragUnderWay());
        Event(TreeListEventKind::MouseReleased, c.releaseLine);
        EXPECT_FALSE(List().DragUnderWay());
        EXPECT_EQ(Order(), c.order);
        List().RemoveFile(u"");
        // Adding sorts again: a file listed already is not added, so force the sort by a new one.
        const std::u16string extra = Stamped("zz" + std::string(c.name).substr(0, 2) + ".log", 28);
        // The new file makes the list sort by time again, which undoes the drag; removing it
        // leaves the five for the next case. The first two letters of the case name keep the file
        // names distinct.
        List().AddFile(extra);
        List().RemoveFile(extra);
    }
}

TEST_F(AppendFiveTest, KeysAndButtonStates) {
    List().ClearSelection(false);
    // With nothing selected, Down goes to the first line.
    Event(TreeListEventKind::KeyDown, -1, plat::VK_DOWN);
    EXPECT_EQ(List().GetSelectedLines(), std::vector<int64_t>{0});
    Event(TreeListEventKind::KeyDown, -1, 'A');
    EXPECT_EQ(List().GetSelectedLines(), (std::vector<int64_t>{0, 1, 2, 3, 4}));
    struct Case {
        const char* name;
        std::vector<int64_t> lines;
        bool remove, up, down;
    };
    const Case cases[] = {
        {"the last two", {3, 4}, true, true, false},  {"lines 0 and 2", {0, 2}, true, true, true},
        {"the first two", {0, 1}, true, false, true}, {"the own entry alone", {0}, false, false, true},
        {"nothing", {}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        List().ClearSelection(false);
        for (int64_t l : c.lines) List().SelectLine(l, 0, false, true);
        dialog->UpdateButtons();
        EXPECT_EQ(Enabled(CAppendFilesDialog::kRemoveId), c.remove);
        EXPECT_EQ(Enabled(CAppendFilesDialog::kMoveUpId), c.up);
        EXPECT_EQ(Enabled(CAppendFilesDialog::kMoveDownId), c.down);
    }
    // Remove takes the others and leaves the own entry.
    Select({0, 2, 4});
    plat::SendMessage(dialog->GetHwnd(), plat::WM_COMMAND, CAppendFilesDialog::kRemoveId, 0);
    EXPECT_EQ(Order(), (std::vector<std::string>{"0", "1", "3"}));
}

TEST_F(AppendTest, DroppedFilesAreAddedWithTheirWholeNames) {
    Open(Stamped("own.log", 1));
    // Longer than the 260 characters a fixed buffer would keep.
    const std::string folder = std::string(150, 'd');
    fs::create_directories(dir / folder);
    // Folder and name come to 305 characters even before the directory, yet each part stays under
    // the 255 bytes that common Linux file systems allow for one name.
    const std::u16string longName = Stamped(folder + "/" + std::string(150, 'n') + ".log", 2);
    plat::FileDrop::Deliver(dialog->GetHwnd(), {longName}, {5, 5});
    plat::test::Drain();
    ASSERT_EQ(List().Count(), 2u);
    EXPECT_TRUE(List().Contains(longName));
}

TEST_F(AppendTest, CancelledPreparationAddsNothing) {
    Open(Stamped("own.log", 1));
    const std::u16string other = Stamped("other.log", 2);
    // Set before the work starts, so PrepareFiles meets the cancel at once and reports false.
    std::atomic<bool> cancel{true};
    std::atomic<uint16_t> percent{0};
    dialog->QueuePaths({other});
    EXPECT_FALSE(dialog->PrepareFiles(&percent, &cancel));
    dialog->GetStatusText();
    // Only the own entry is left: the queued path reached the list neither in PrepareFiles nor in
    // the GetStatusText call after it.
    EXPECT_EQ(List().Count(), 1u);
}

}  // namespace
}  // namespace vuna
