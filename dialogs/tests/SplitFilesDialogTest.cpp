// The split preview list and the split files dialog run offscreen over files written at test
// time; message boxes and the file manager are answered by the tests.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TestHarness.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/CFileList.h"
#include "dialogs/CSplitFilesDialog.h"
#include "engine/VirtualLineFile.h"
#include "orvik/TextConvert.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/Codes.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/core/Styles.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/ListColumnStore.h"

namespace vuna {
namespace {

namespace fs = std::filesystem;
// 64 bits wide, so that products such as 10 * kMiB are computed as file sizes and not as int.
constexpr int64_t kMiB = int64_t(1) << 20;

// A file that can't be opened gives an empty string, the same as an empty one, so a test that must
// tell them apart has to check for existence itself.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Lines of 100 bytes up to size bytes; the last line takes the rest.
std::string LinesOfSize(int64_t size) {
    // Line n starts at byte n * 100, which lets a test check for a line start with a plain
    // remainder. 3000001 bytes become 30000 lines and a single x; a multiple of 100 has no rest
    // and ends with a newline.
    std::string text;
    text.reserve(size_t(size));
    int64_t n = 0;
    while (int64_t(text.size()) + 100 <= size) {
        std::string line = "line " + std::to_string(n++);
        line.resize(99, '.');
        text += line + "\n";
    }
    text.append(size_t(size - int64_t(text.size())), 'x');
    return text;
}

// Fixture for both the bare list and the whole dialog. A test opens its file first, then stores
// the settings it wants, and calls Dialog() last, because the dialog takes the file pointer and
// its starting choices at that point.
class SplitTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        // The test's name is part of the folder's, so tests don't meet each other's parts;
        // leftovers under the same name are removed, since an old part would falsify checks on
        // what exists.
        dir = fs::temp_directory_path() / ("vuna-split-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        program = CIAppConfig(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
        config::SetAppConfigRoot(program.get());
        // Real line heights, so that the list knows how many rows it shows.
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
        // Each box is recorded as caption, bar, text and answered with OK at once; a real one
        // would block the run.
        plat::SetMessageBoxHook(
            [this](plat::Hwnd, std::u16string_view text, std::u16string_view caption, uint32_t) {
                boxes.push_back(Orvik::toUtf8(caption) + "|" + Orvik::toUtf8(text));
                return plat::IDOK;
            });
    }
    // The dialog goes before the file it points to, and the file before its folder is deleted. The
    // hook captures this fixture and the settings root points into program, so both are withdrawn
    // while those still exist.
    void TearDown() override {
        dialog.reset();
        file.reset();
        plat::SetMessageBoxHook({});
        config::SetAppConfigRoot(nullptr);
        fs::remove_all(dir);
        ActiveWindowTest::TearDown();
    }
    // The returned reference is good only until the next call, which replaces the file object. A
    // list or dialog still holding the old one must be gone by then.
    VirtualLineFile& Open(const std::string& name, const std::string& content,
                          std::vector<std::u16string> patterns = {}) {
        const fs::path path = dir / name;
        std::ofstream(path, std::ios::binary) << content;
        file = std::make_unique<VirtualLineFile>(false, path.string(), 4096, -1, true, false);
        file->Open(nullptr, false, {}, false, true);
        // Without patterns the file has no times, which is what the tests for size and count rely
        // on.
        if (!patterns.empty()) file->SetTimePatterns(patterns);
        return *file;
    }
    CIRecentSettings Recent() { return program.getRecentSettings(); }
    CSplitFilesDialog& Dialog() {
        dialog = std::make_unique<CSplitFilesDialog>(file.get(), false);
        // Set before the window is created, so that no path reaches a real file manager; the paths
        // asked for collect in shown.
        dialog->showInFileManager = [this](const std::u16string& path) {
            shown.push_back(Orvik::toUtf8(path));
        };
        EXPECT_TRUE(dialog->Create(Host()));
        plat::ShowWindow(dialog->GetHwnd(), plat::SW_SHOW);
        return *dialog;
    }
    // Packs the notification code into the high 16 bits and the control id into the low 16, as
    // WM_COMMAND expects. The message is sent, not posted, so its effects can be checked on
    // return.
    void Command(int32_t id, uint16_t code = 0) {
        plat::SendMessage(dialog->GetHwnd(), plat::WM_COMMAND,
                          plat::WParam((uint32_t(code) << 16) | uint32_t(id)), 0);
    }
    // Setting the text and announcing the change are two steps; the notice is sent explicitly so
    // that the dialog reacts as it does to typing.
    void Type(int32_t id, const std::u16string& text) {
        plat::SetDlgItemText(dialog->GetHwnd(), id, text);
        Command(id, plat::EN_CHANGE);
    }
    // Shares its name with the file opener but asks whether the dialog is still up. A destroyed
    // window and a hidden one both count as closed. Dialog() must have been called before.
    bool Open() const { return dialog->IsWindow() && plat::IsWindowVisible(dialog->GetHwnd()); }

    fs::path dir;
    CIAppConfig program;
    std::unique_ptr<VirtualLineFile> file;
    std::unique_ptr<CSplitFilesDialog> dialog;
    std::vector<std::string> boxes;
    std::vector<std::string> shown;
};

// The preview list by count and by size: rows at line starts, the last ending at the file's
// end, and no rows (nor a plan) where nothing sensible can be cut.
TEST_F(SplitTest, ListPlansByCountAndSize) {
    struct Case {
        const char* name;
        int64_t fileSize;
        int32_t mode;
        int64_t value;
        size_t rows;
    };
    // A small rest is added to the last part: 2118123 bytes leave 20971 after two parts of 1 MiB
    // and stay at two rows, while 2202009 leave 104857 and get a third. 300000 bytes in parts of
    // 100 would be 3000 parts, over the limit of 1000, so nothing is planned.
    const Case cases[] = {
        {"count 3", 3000001, CFileList::kByCount, 3, 3},
        {"1 MiB of 2.02 MiB", 2 * kMiB + kMiB / 50, CFileList::kBySize, kMiB, 2},
        {"1 MiB of 2.1 MiB", 2 * kMiB + kMiB / 10, CFileList::kBySize, kMiB, 3},
        {"size 0", 5000, CFileList::kBySize, 0, 0},
        {"count 0", 5000, CFileList::kByCount, 0, 0},
        {"count above the size", 5000, CFileList::kByCount, 5001, 0},
        {"more than 1000 parts", 300000, CFileList::kBySize, 100, 0},
        {"size below 0", 5000, CFileList::kBySize, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualLineFile& f = Open("a.log", LinesOfSize(c.fileSize));
        CFileList list;
        list.SetLineFile(&f);
        // A plan from before must not survive an update that plans nothing.
        list.SetSplitMode(CFileList::kByCount, 0, 2);
        // The second argument is the size and the third the count. The case's value is passed as
        // both, and the mode decides which one matters.
        list.SetSplitMode(c.mode, c.value, c.value);
        ASSERT_EQ(list.Rows().size(), c.rows);
        EXPECT_EQ(list.Plan().size(), c.rows);
        int64_t next = 0;
        for (const FileListRow& row : list.Rows()) {
            // Each row has to start where the one before ended, so together with the check of the
            // last end there is no gap or overlap.
            EXPECT_EQ(row.start, next);
            EXPECT_EQ(row.start % 100, 0) << "a part starts inside a line";
            next = row.start + row.size;
        }
        if (c.rows > 0) {
            EXPECT_EQ(next, c.fileSize);
            // The number goes between the stem and the extension and starts at 0.
            EXPECT_EQ(list.Rows()[0].label, u"a_0.log");
        }
    }
}

TEST_F(SplitTest, ListByHoursLabelsTheHoursAndCoversTheFile) {
    std::string text;
    // Runs from 10:20 to 12:05 in steps of five minutes, 22 lines: eight in hour 10, twelve in
    // hour 11 and two in hour 12. The first and last hours are thus incomplete and must still get
    // rows.
    for (int minute = 10 * 60 + 20; minute <= 12 * 60 + 5; minute += 5) {
        char line[64];
        std::snprintf(line, sizeof line, "2026-03-04 %02d:%02d:00 event\n", minute / 60, minute % 60);
        text += line;
    }
    VirtualLineFile& f = Open("t.log", text, {u"YYYY-MM-DD hh:mm:ss"});
    // Hours and days are cut by the times in the lines, so the rest of the test means nothing if
    // the pattern was not taken.
    ASSERT_TRUE(f.HasTimePattern());
    CFileList list;
    list.SetLineFile(&f);
    list.SetSplitMode(CFileList::kByHours, 0, 0);
    ASSERT_EQ(list.Rows().size(), 3u);
    const std::u16string labels[] = {u"2026/03/04 - 10", u"2026/03/04 - 11", u"2026/03/04 - 12"};
    int64_t sum = 0;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list.Rows()[i].label, labels[i]);
        EXPECT_EQ(list.Rows()[i].start, sum);
        sum += list.Rows()[i].size;
    }
    EXPECT_EQ(sum, int64_t(text.size()));
    // The same list is switched over without a new file; all lines fall on one day, so a single
    // row covers everything.
    list.SetSplitMode(CFileList::kByDays, 0, 0);
    ASSERT_EQ(list.Rows().size(), 1u);
    EXPECT_EQ(list.Rows()[0].label, u"2026/03/04");
    EXPECT_EQ(list.Rows()[0].size, int64_t(text.size()));
}

TEST_F(SplitTest, ListTargetDirectoryChangesOnlyTheFilenames) {
    Open("a.log", LinesOfSize(5000));
    CFileList list;
    list.SetLineFile(file.get());
    list.SetTargetDirectory(u"/one");
    list.SetSplitMode(CFileList::kByCount, 0, 4);
    std::vector<std::u16string> sizes, before;
    // Column 0 shows the size and column 1 the full target name. Neither folder is created by this
    // test, so the names have to come from joining text alone.
    for (int64_t i = 0; i < 4; ++i) {
        sizes.push_back(list.CellText(i, 0));
        before.push_back(list.CellText(i, 1));
    }
    list.SetTargetDirectory(u"/two/deeper");
    for (int64_t i = 0; i < 4; ++i) {
        EXPECT_EQ(list.CellText(i, 0), sizes[size_t(i)]);
        EXPECT_NE(list.CellText(i, 1), before[size_t(i)]);
        EXPECT_EQ(list.CellText(i, 1), u"/two/deeper/" + list.Rows()[size_t(i)].label);
    }
    // Row 4 is one past the last of four rows and reads as empty text.
    EXPECT_EQ(list.CellText(4, 1), u"");
}

// Split by 1 MB beside the file: three parts that end at line ends and join to the file; the
// first is shown in the file manager and the chosen settings are kept.
TEST_F(SplitTest, SplitWritesPartsBesideTheFile) {
    const std::string content = LinesOfSize(2 * kMiB + kMiB / 2);
    Open("big.log", content);
    Recent().setRecentSplitMode(CFileList::kBySize);
    Recent().setRecentSplitSize(1);
    Recent().setSpliTarget(1);
    CSplitFilesDialog& d = Dialog();
    ASSERT_EQ(d.List()->Rows().size(), 3u);
    // This file was opened without a time pattern, and the choices by hours and days are hidden
    // for it.
    for (const int32_t id : {CSplitFilesDialog::kByHoursId, CSplitFilesDialog::kByDaysId,
                             CSplitFilesDialog::kTargetLabelId, CSplitFilesDialog::kDeleteOnCloseId})
        EXPECT_FALSE(plat::IsWindowVisible(plat::GetDlgItem(d.GetHwnd(), id))) << id;
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(d.GetHwnd(), CSplitFilesDialog::kSplitId)));
    Command(CSplitFilesDialog::kSplitId);
    EXPECT_TRUE(boxes.empty());
    std::string joined;
    for (int i = 0; i < 3; ++i) {
        const std::string part = ReadAll(dir / ("big_" + std::to_string(i) + ".log"));
        ASSERT_FALSE(part.empty());
        // The content is 26214 full lines and 40 bytes of x, so only the last part ends without a
        // newline.
        EXPECT_EQ(part.back(), i < 2 ? '\n' : content.back());
        joined += part;
    }
    // Joined in number order the parts must give the content byte for byte, which would show a
    // lost, doubled or converted line end.
    EXPECT_EQ(joined, content);
    EXPECT_EQ(d.WrittenParts(), 3u);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (dir / "big_0.log").string());
    // The folder of the viewed file is stored as the target directory although the user typed
    // none.
    EXPECT_EQ(std::u16string(Recent().getDirectories().getSplitTargetDir()), Orvik::fromUtf8(dir.string()));
    EXPECT_EQ(Recent().getRecentSplitMode(), CFileList::kBySize);
}

TEST_F(SplitTest, CountAndSizeEditsFollowEachOther) {
    Open("a.log", LinesOfSize(10 * kMiB));
    CSplitFilesDialog& d = Dialog();
    const plat::Hwnd h = d.GetHwnd();
    // 10 MiB in four parts is 2.5 MiB each, shown as 2. The list still has four rows, so the
    // shortened size is not fed back into the plan.
    Type(CSplitFilesDialog::kCountEditId, u"4");
    EXPECT_EQ(plat::GetDlgItemText(h, CSplitFilesDialog::kSizeEditId), u"2");
    EXPECT_EQ(plat::IsDlgButtonChecked(h, CSplitFilesDialog::kByCountId), 1u);
    EXPECT_EQ(d.List()->Rows().size(), 4u);
    // Now the count follows: 10 / 3 needs a fourth part for the rest. The dialog rewrites the
    // other edit itself, and that must not flip the mode back, hence the checks on both buttons.
    Type(CSplitFilesDialog::kSizeEditId, u"3");
    EXPECT_EQ(plat::GetDlgItemText(h, CSplitFilesDialog::kCountEditId), u"4");
    EXPECT_EQ(plat::IsDlgButtonChecked(h, CSplitFilesDialog::kBySizeId), 1u);
    EXPECT_EQ(plat::IsDlgButtonChecked(h, CSplitFilesDialog::kByCountId), 0u);
    // The edit counts in MiB, the list in bytes.
    EXPECT_EQ(d.List()->GetValue(), 3 * kMiB);
    // A size that would overflow the byte count saturates and plans nothing instead of wrapping.
    Type(CSplitFilesDialog::kSizeEditId, u"99999999999999999999");
    // One part for the whole file is accepted as well as none; many rows would mean that the
    // number had wrapped to a small size.
    EXPECT_TRUE(d.List()->Rows().empty() || d.List()->Rows().size() == 1u);
    Type(CSplitFilesDialog::kSizeEditId, u"abc");
    EXPECT_TRUE(d.List()->Rows().empty());
    EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(h, CSplitFilesDialog::kSplitId)));
    // Typing a folder is taken as choosing the custom target, so the button follows the edit.
    Type(CSplitFilesDialog::kTargetEditId, u"/some/where");
    EXPECT_EQ(plat::IsDlgButtonChecked(h, CSplitFilesDialog::kCustomId), 1u);
    EXPECT_EQ(d.TargetDirectory(), u"/some/where");
}

TEST_F(SplitTest, MissingParentFolderShowsTheBoxAndKeepsTheDialog) {
    Open("a.log", LinesOfSize(50000));
    Recent().setRecentSplitMode(CFileList::kByCount);
    Recent().setRecentSplitCount(2);
    Recent().setSpliTarget(2);
    // Two levels are missing. A run creates the last folder of the target but not its parent, so
    // this path can't be made.
    const std::string target = (dir / "missing" / "parts").string();
    Recent().getDirectories().setSplitTargetDir(Orvik::fromUtf8(target).c_str());
    CSplitFilesDialog& d = Dialog();
    Command(CSplitFilesDialog::kSplitId);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              "Split failed!|Target directory can not be created / does not exist:\n" + target + ".");
    // The dialog stays up so that the user can correct the folder, and no half-made path is left
    // on disk.
    EXPECT_TRUE(Open());
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_TRUE(shown.empty());
    (void)d;
}

TEST_F(SplitTest, CancelledSplitLeavesNothingBehind) {
    Open("a.log", LinesOfSize(50000));
    Recent().setRecentSplitMode(CFileList::kByCount);
    Recent().setRecentSplitCount(3);
    CSplitFilesDialog& d = Dialog();
    ASSERT_EQ(d.List()->Plan().size(), 3u);
    struct Case {
        const char* name;
        bool existing;
    };
    for (const Case c : {Case{"folder made by the run", false}, Case{"existing folder", true}}) {
        SCOPED_TRACE(c.name);
        const fs::path target = dir / (c.existing ? "there" : "new");
        if (c.existing) fs::create_directories(target);
        // The flag is set before the run starts, so the cancel is seen at the first look at it and
        // the outcome does not depend on timing.
        std::atomic<uint8_t> cancel{1};
        d.SplitFiles(d.List()->Plan(), Orvik::fromUtf8(target.string()), &cancel);
        // A folder made by the run is taken away again, while one that was there before stays, and
        // stays empty.
        EXPECT_EQ(fs::exists(target), c.existing);
        if (c.existing) {
            EXPECT_TRUE(fs::is_empty(target));
        }
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(SplitTest, PartNeverReplacesTheViewedFile) {
    // The viewed file is reached under a part's name through a hard link.
    Open("a.log", LinesOfSize(50000));
    const fs::path folder = dir / "parts";
    fs::create_directories(folder);
    // Two names for one file: comparing paths would not notice that a_0.log is the viewed file,
    // and opening it for writing would cut off the very data being split.
    fs::create_hard_link(dir / "a.log", folder / "a_0.log");
    Recent().setRecentSplitMode(CFileList::kByCount);
    Recent().setRecentSplitCount(2);
    CSplitFilesDialog& d = Dialog();
    std::atomic<uint8_t> cancel{0};
    EXPECT_FALSE(d.SplitFiles(d.List()->Plan(), Orvik::fromUtf8(folder.string()), &cancel));
    EXPECT_NE(d.ErrorText().find(u"viewed file"), std::u16string::npos);
    EXPECT_EQ(fs::file_size(dir / "a.log"), 50000u);
    // The refusal ends the whole run, so the second part is not written either.
    EXPECT_FALSE(fs::exists(folder / "a_1.log"));
}

TEST_F(SplitTest, StoredDoubleClickNameSelectsItsRow) {
    Open("a.log", LinesOfSize(50000));
    Recent().setRecentSplitMode(CFileList::kByCount);
    // 50000 bytes in 60 parts is about 833 each, and cuts are moved to line starts, so only a
    // lower bound on the rows is checked below. With this many parts the numbers are padded to two
    // digits, hence a_09.
    Recent().setRecentSplitCount(60);
    Recent().setRecentDoubleClickName(u"a_09.log");
    CSplitFilesDialog& d = Dialog();
    ASSERT_GT(d.List()->Rows().size(), 40u);
    EXPECT_EQ(d.List()->GetSelectedLines(), std::vector<int64_t>{9});
    plat::test::Drain();
    // The selected row 9 is scrolled into view with three rows above it. Messages are drained
    // first, because the scroll position is settled only once they are handled.
    EXPECT_EQ(d.List()->Layout().panes.at(0).topLine, 6);
}

TEST_F(SplitTest, DoubleClickSplitsAndNamesThePart) {
    Open("a.log", LinesOfSize(50000));
    Recent().setRecentSplitMode(CFileList::kByCount);
    Recent().setRecentSplitCount(3);
    Recent().setSpliTarget(1);
    CSplitFilesDialog& d = Dialog();
    // The first message parameter is the row, counted from 0, so 1 means the second part, a_1.log.
    plat::SendMessage(d.GetHwnd(), FileListDoubleClickMessageId(), 1, 0);
    EXPECT_EQ(Orvik::toUtf8(d.DoubleClickedPart()), (dir / "a_1.log").string());
    EXPECT_TRUE(fs::exists(dir / "a_1.log"));
    EXPECT_TRUE(shown.empty()) << "the caller opens the part instead";
    EXPECT_FALSE(Open());
    // A row beyond the list does nothing.
    d.OnPartDoubleClick(7);
    EXPECT_EQ(Orvik::toUtf8(d.DoubleClickedPart()), (dir / "a_1.log").string());
}

TEST_F(SplitTest, EscapeKeepsPlacementAndWidthsOnly) {
    Open("a.log", LinesOfSize(50000));
    CSplitFilesDialog& d = Dialog();
    // Changes the count in the open dialog only; after Escape the stored count must still be the
    // 10 of fresh settings and the mode still 0.
    Type(CSplitFilesDialog::kCountEditId, u"5");
    d.List()->SetColumnWidth(0, 77);
    Command(plat::IDCANCEL);
    EXPECT_FALSE(Open());
    EXPECT_EQ(Recent().getRecentSplitCount(), 10u);
    EXPECT_EQ(Recent().getRecentSplitMode(), 0);
    EXPECT_FALSE(LoadListColumns(CSplitFilesDialog::kListKey).empty());
    // Column widths and the window's place describe the view and not the split, so they are stored
    // even when the dialog is cancelled.
    EXPECT_EQ(LoadListColumns(CSplitFilesDialog::kListKey).at(0), 77);
    EXPECT_FALSE(AppearanceManager::GetInstance()
                     .GetStoredWindowRect(CSplitFilesDialog::kPlacementName, Host(), plat::Rect())
                     .IsEmpty());
}

}  // namespace
}  // namespace vuna
