// The open dialog's file pane and the dialog in folder mode, offscreen over folders made at test
// time.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TestHarness.h"
#include "WindowRecorder.h"
#include "config/AppConfigRoot.h"
#include "config/ConfigWrappers.h"
#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/CFileOpenDialog.h"
#include "dialogs/DirectoryList.h"
#include "dialogs/DriveList.h"
#include "dialogs/FavoriteSetsList.h"
#include "dialogs/FileList.h"
#include "dialogs/FileResultList.h"
#include "dialogs/FolderMemory.h"
#include "dialogs/ListNotification.h"
#include "orvik/Calendar.h"
#include "orvik/DriveEntry.h"
#include "orvik/FileEntry.h"
#include "orvik/MountTable.h"
#include "orvik/TextConvert.h"
#include "platform/core/Codes.h"
#include "platform/core/Keys.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/core/Styles.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/AppearanceManager.h"
#include "toolkit/FileOrFolderSuggest.h"
#include "toolkit/ListColumnStore.h"
#include "toolkit/TreeListEvent.h"
#include "toolkit/ToolbarClickInfo.h"
#include "toolkit/ToolbarItem.h"
#include "toolkit/TreeListControlCore.h"
#include "platform/windows/Input.h"
#include "toolkit/TitleTip.h"
#include "toolkit/UserToolbar.h"

namespace vuna {
namespace {

namespace fs = std::filesystem;
using Kind = TreeListEventKind;

constexpr uint64_t kUnixEpochTicks = 116444736000000000ULL;

// Sets a file's modification time to a file time (100-ns ticks since 1601).
void SetFileTime(const fs::path& path, uint64_t ticks) {
    const int64_t ns = (int64_t(ticks) - int64_t(kUnixEpochTicks)) * 100;
    timespec times[2];
    times[0].tv_sec = ns / 1000000000;
    times[0].tv_nsec = ns % 1000000000;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

void WriteFile(const fs::path& path, size_t size) {
    std::ofstream out(path, std::ios::binary);
    out << std::string(size, 'x');
}

// A folder whose files are records made by the test: names, sizes, times and listing order as the
// case needs them, with no disk behind them.
class RecordFolder : public FileSystemEntry {
public:
    struct File {
        const char16_t* name;
        uint64_t size;
        uint64_t time;
    };
    explicit RecordFolder(std::vector<File> files)
        : FileSystemEntry(0, nullptr, eDirectory), m_files(std::move(files)) {}
    const char16_t* name() const override { return u"records"; }
    const char16_t* ext() const override { return u""; }
    uint64_t time() const override { return 0; }
    const char16_t* path_element() const override { return u"/records"; }
    std::u16string path() const override { return u"/records-that-do-not-exist"; }
    const char16_t* displayName() const override { return u"records"; }

protected:
    void initChildren() override {
        m_childrenRead = true;
        int index = 0;
        for (const File& f : m_files) {
            Orvik::FileFind::Entry e;
            e.index = index++;
            e.size = f.size;
            e.lastWriteTime = {uint32_t(f.time & 0xFFFFFFFFu), uint32_t(f.time >> 32)};
            e.name = SingleStoredString(f.name);
            e.folder = SingleStoredString(u"/records-that-do-not-exist");
            appendChild(std::make_shared<FileEntry>(e, 1, this));
        }
    }

private:
    std::vector<File> m_files;
};

struct Sent {
    uintptr_t command;  // WM_COMMAND id, or 0 for a notification
    int32_t request;
};

// The pane under a window that records what it tells its parent.
class FileListTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
        m_dir = fs::temp_directory_path() / ("filelist-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "sub.log");
        ASSERT_TRUE(parent.Create(Host(), {0, 0, 300, 200}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
        parent.handler = [this](plat::MsgId msg, plat::WParam wParam, plat::LParam lParam, plat::LResult&) {
            if (msg == plat::WM_COMMAND) sent.push_back({uintptr_t(wParam), 0});
            if (msg == plat::WM_NOTIFY)
                sent.push_back({0, reinterpret_cast<const ListNotification*>(lParam)->request});
            return msg == plat::WM_COMMAND || msg == plat::WM_NOTIFY;
        };
        ASSERT_TRUE(list.Create(parent.GetHwnd(), {0, 0, 300, 200}, u"", 0, 0, 1092));
        list.CreateColumns();
        list.minuteClock = [this] { return now; };
    }
    void TearDown() override {
        list.SetFolder(nullptr, false);
        fs::remove_all(m_dir);
        ActiveWindowTest::TearDown();
    }
    FileSystemEntry::Ptr DiskFolder() {
        Orvik::MountSource source;
        source.root = Orvik::fromUtf8(m_dir.string());
        return std::make_shared<DriveEntry>(source, 0);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : list.ShownEntries()) names.push_back(Orvik::toUtf8(e->file->name()));
        return names;
    }
    std::vector<std::string> SelectedNames() const {
        std::vector<std::string> names;
        for (const std::u16string& p : list.GetSelectedPaths())
            names.push_back(Orvik::toUtf8(p.substr(p.rfind(u'/') + 1)));
        return names;
    }
    int Requests() const {
        int n = 0;
        for (const Sent& s : sent) n += s.command == 0 && s.request == ListNotification::kRefresh;
        return n;
    }
    bool Event(Kind kind, int64_t line, int32_t column = -1, bool ctrl = false) {
        TreeListEvent event(kind);
        event.line = line;
        event.column = column;
        event.ctrl = ctrl;
        return list.HandleListEvent(event);
    }

    uint32_t now = Calendar::now(false);
    fs::path m_dir;
    test::WindowRecorder parent;
    FileList list;
    std::vector<Sent> sent;
};

// Patterns match whole names case-sensitively with only "*" and "?" special; the age limit hides
// a file written exactly at the cut-off; folders never show, whatever their names.
TEST_F(FileListTest, PatternsAndAgeLimitChooseTheFiles) {
    const uint64_t cutOff = Calendar::getFileTimeFromMinutes64(now - 1440);
    const struct {
        const char* name;
        uint64_t time;
    } files[] = {
        {"a.log", cutOff + 600000000ULL},
        {"b.txt", cutOff + 600000000ULL},
        {"c.log", cutOff},
        {"old.txt", cutOff - 1},
        {"a{1}|b", cutOff + 1},
        {"a1b", cutOff + 1},
        {"ab", cutOff + 1},
    };
    for (const auto& f : files) {
        WriteFile(m_dir / f.name, 10);
        SetFileTime(m_dir / f.name, f.time);
    }
    list.SetFolder(DiskFolder(), false);
    const struct {
        const char16_t* patterns;
        uint32_t age;
        std::vector<std::string> names;
    } cases[] = {
        {u"", 0, {"a.log", "a1b", "ab", "a{1}|b", "b.txt", "c.log", "old.txt"}},
        {u"*.log;*.txt", 0, {"a.log", "b.txt", "c.log", "old.txt"}},
        {u";*.log;;", 0, {"a.log", "c.log"}},
        {u"*.LOG", 0, {}},
        {u"a{1}|b", 0, {"a{1}|b"}},
        {u"a?b", 0, {"a1b"}},
        {u"*.log;*.txt", 1440, {"a.log", "b.txt"}},
        {u"", 1440, {"a.log", "a1b", "ab", "a{1}|b", "b.txt"}},
    };
    for (const auto& c : cases) {
        list.SetFilter(c.patterns, c.age);
        EXPECT_EQ(Names(), c.names) << Orvik::toUtf8(c.patterns) << " " << c.age;
        EXPECT_EQ(list.Layout().lineCount, int64_t(c.names.size()));
    }
}

// Each mode's first key, and the fixed secondary keys on ties: equal sizes go by time ascending,
// then name descending, then listing order.
TEST_F(FileListTest, SortModesBreakTiesByTheirSecondaryKeys) {
    const uint64_t t1 = 1ULL << 40, t2 = 2ULL << 40;
    list.SetFolder(std::make_shared<RecordFolder>(std::vector<RecordFolder::File>{
                       {u"b.log", 100, t2},
                       {u"A.txt", 100, t2},
                       {u"c.log", 100, t1},
                       {u"d", 50, t2},
                       {u"B.log", 100, t2},
                   }),
                   false);
    const struct {
        int32_t mode;
        std::vector<std::string> names;
    } cases[] = {
        {-1, {"A.txt", "b.log", "B.log", "c.log", "d"}}, {1, {"d", "c.log", "b.log", "B.log", "A.txt"}},
        {-2, {"d", "c.log", "b.log", "B.log", "A.txt"}}, {2, {"A.txt", "c.log", "b.log", "B.log", "d"}},
        {-3, {"c.log", "d", "b.log", "B.log", "A.txt"}}, {3, {"d", "b.log", "B.log", "A.txt", "c.log"}},
        {-4, {"d", "c.log", "b.log", "B.log", "A.txt"}}, {4, {"c.log", "b.log", "B.log", "A.txt", "d"}},
        {7, {"b.log", "A.txt", "c.log", "d", "B.log"}},
    };
    for (const auto& c : cases) {
        list.SetSortMode(c.mode);
        EXPECT_EQ(Names(), c.names) << c.mode;
    }
}

// Size clicked from Name sorts largest first, then smallest first, then back to Name; the files
// the user chose stay chosen whatever line they move to.
TEST_F(FileListTest, HeaderClicksKeepTheChosenFilesSelected) {
    list.SetFolder(std::make_shared<RecordFolder>(std::vector<RecordFolder::File>{
                       {u"a", 3, 1ULL << 40}, {u"b", 1, 1ULL << 40}, {u"c", 2, 1ULL << 40}}),
                   false);
    Event(Kind::LeftDown, 0);
    Event(Kind::LeftDown, 2, -1, true);
    ASSERT_EQ(SelectedNames(), (std::vector<std::string>{"a", "c"}));
    const struct {
        int32_t mode;
        std::vector<std::string> names;
        std::vector<std::string> selected;
    } steps[] = {
        {4, {"a", "c", "b"}, {"a", "c"}},
        {-4, {"b", "c", "a"}, {"c", "a"}},
        {-1, {"a", "b", "c"}, {"a", "c"}},
    };
    for (const auto& s : steps) {
        Event(Kind::HeaderClick, -1, 3);
        EXPECT_EQ(list.GetSortMode(), s.mode);
        EXPECT_EQ(list.Layout().sortColumn, s.mode);
        EXPECT_EQ(Names(), s.names);
        EXPECT_EQ(SelectedNames(), s.selected) << s.mode;
    }
    // Name toggles; a column past Size is not a sort key.
    Event(Kind::HeaderClick, -1, 0);
    EXPECT_EQ(list.GetSortMode(), 1);
    EXPECT_FALSE(Event(Kind::HeaderClick, -1, 4));
    EXPECT_EQ(list.GetSortMode(), 1);
}

// The cells: the extension as type, an empty date for a time below 2^32, the size text on the
// right; nothing beyond the lines or the four columns.
TEST_F(FileListTest, CellsShowTypeDateAndSize) {
    list.SetFolder(std::make_shared<RecordFolder>(std::vector<RecordFolder::File>{
                       {u"early.tar.gz", 8192, 0xFFFFFFFFULL}, {u"noext", 1048576, 1ULL << 32}}),
                   false);
    EXPECT_EQ(list.CellText(0, 1), u".gz");
    EXPECT_EQ(list.CellText(0, 2), u"");
    EXPECT_EQ(list.CellText(0, 3), u"8 KB");
    EXPECT_EQ(list.CellText(1, 1), u"");
    EXPECT_NE(list.CellText(1, 2), u"");
    EXPECT_EQ(list.CellText(1, 3), u"1.0 MB");
    TreeListCellInfo cell;
    EXPECT_FALSE(list.GetCellInfo(2, 0, 0, cell));
    EXPECT_FALSE(list.GetCellInfo(0, 4, 4, cell));
}

// Changes counted on the watch thread reach the dialog as one request per timer period; the
// reload keeps the chosen files that are still there.
TEST_F(FileListTest, ChangesGiveOneRequestPerPeriodAndTheReloadKeepsTheSelection) {
    for (const char* name : {"a.log", "b.log", "c.log"}) WriteFile(m_dir / name, 1);
    const FileSystemEntry::Ptr folder = DiskFolder();
    list.SetFolder(folder, false);
    Event(Kind::LeftDown, 0);
    Event(Kind::LeftDown, 2, -1, true);
    sent.clear();
    list.CountChange();
    list.CountChange();
    list.CountChange();
    plat::test::Clock().Advance(FileList::kChangePeriodMs);
    plat::test::Drain();
    EXPECT_EQ(Requests(), 1);
    plat::test::Clock().Advance(FileList::kChangePeriodMs);
    plat::test::Drain();
    EXPECT_EQ(Requests(), 1);
    // A real change in the folder is counted too.
    fs::remove(m_dir / "c.log");
    WriteFile(m_dir / "d.log", 1);
    for (int i = 0; i < 200 && Requests() < 2; ++i) {
        ::usleep(10000);
        plat::test::Clock().Advance(FileList::kChangePeriodMs);
        plat::test::Drain();
    }
    EXPECT_EQ(Requests(), 2);
    folder->clear();
    list.SetFolder(folder, true);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.log", "b.log", "d.log"}));
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"a.log"}));
    // The same folder without keep-selection changes nothing.
    list.SetFolder(folder, false);
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"a.log"}));
}

// A double click on an unselected line leaves only it selected and asks for OK; on a selected one
// the selection stays. F5 asks for a reload.
TEST_F(FileListTest, DoubleClickAndKeys) {
    list.SetFolder(std::make_shared<RecordFolder>(std::vector<RecordFolder::File>{
                       {u"a", 1, 1ULL << 40}, {u"b", 1, 1ULL << 40}, {u"c", 1, 1ULL << 40}}),
                   false);
    Event(Kind::LeftDown, 0);
    Event(Kind::LeftDown, 1, -1, true);
    sent.clear();
    Event(Kind::DoubleClick, 1);
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"a", "b"}));
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().command, uintptr_t(plat::IDOK));
    Event(Kind::DoubleClick, 2);
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"c"}));
    EXPECT_EQ(sent.back().command, uintptr_t(plat::IDOK));
    TreeListEvent key(Kind::KeyDown);
    key.value = plat::VK_F5;
    list.HandleListEvent(key);
    EXPECT_EQ(Requests(), 1);
    list.SelectByName(u"B");
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(list.SearchByString(u"C"), 2);
}

// ---- the dialog ----

class FileOpenDialogTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        Orvik::MountTable::setCurrent(
            std::make_shared<const Orvik::MountTable>(Orvik::MountTable::parse("", u"", nullptr)));
        program = CIAppConfig(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
        config::SetAppConfigRoot(program.get());
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
        m_dir = fs::temp_directory_path() / ("openfile-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "inner");
        for (const char* name : {"a.log", "b.txt", "c.log", "inner/deep.log"}) WriteFile(m_dir / name, 5);
        folder = Orvik::fromUtf8(m_dir.string()) + u"/";
    }
    void TearDown() override {
        dialog.reset();
        plat::test::Drain();
        config::SetAppConfigRoot(nullptr);
        Orvik::MountTable::setCurrent(nullptr);
        fs::remove_all(m_dir);
        ActiveWindowTest::TearDown();
    }
    CIRecentSettings Recent() const { return program.getRecentSettings(); }
    void Open(const std::u16string& start) {
        dialog = std::make_unique<CFileOpenDialog>(start, true);
        ASSERT_TRUE(dialog->Create(Host()));
        plat::ShowWindow(dialog->GetHwnd(), plat::SW_SHOW);
        plat::test::Drain();
    }
    std::u16string At(const std::string& rest) const { return Orvik::fromUtf8((m_dir / rest).string()); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : dialog->GetFileList()->ShownEntries())
            names.push_back(Orvik::toUtf8(e->file->name()));
        return names;
    }
    void Command(int32_t id, uint16_t code = 0) {
        plat::SendMessage(dialog->GetHwnd(), plat::WM_COMMAND,
                          plat::WParam(uint32_t(code) << 16 | uint32_t(id)), 0);
    }
    void SelectLines(std::initializer_list<int64_t> lines) {
        FileList& list = *dialog->GetFileList();
        bool first = true;
        for (int64_t line : lines) {
            TreeListEvent event(Kind::LeftDown);
            event.line = line;
            event.ctrl = !first;
            list.HandleListEvent(event);
            first = false;
        }
    }
    void SetType(const std::u16string& text) {
        plat::SetDlgItemText(dialog->GetHwnd(), CFileOpenDialog::kTypeComboId, text);
        Command(CFileOpenDialog::kTypeComboId, plat::CBN_EDITCHANGE);
    }

    CIAppConfig program;
    fs::path m_dir;
    std::u16string folder;
    std::unique_ptr<CFileOpenDialog> dialog;
};

// A first start with nothing stored: the default splitters and columns, every file of the start
// folder listed; Cancel still stores the five entries.
TEST_F(FileOpenDialogTest, FirstStartUsesTheDefaultsAndEveryCloseStoresThem) {
    Open(folder);
    EXPECT_EQ(dialog->Splitters(), (std::vector<int32_t>{250, 550}));
    EXPECT_EQ(dialog->CurrentFolder(), Orvik::fromUtf8(m_dir.string()));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.log", "b.txt", "c.log"}));
    EXPECT_EQ(plat::GetWindowText(dialog->GetHwnd()), u"Open file");
    Command(plat::IDCANCEL);
    EXPECT_EQ(dialog->EndCode(), plat::IDCANCEL);
    EXPECT_EQ(LoadListColumns(u"FileList"), (std::vector<int32_t>{300, 120, 120, 120}));
    // The Location column stretches over what the others leave.
    std::vector<int32_t> result = LoadListColumns(u"FileResultList");
    ASSERT_EQ(result.size(), 5u);
    EXPECT_GE(result.back(), 0);
    result.pop_back();
    EXPECT_EQ(result, (std::vector<int32_t>{250, 120, 120, 120}));
    EXPECT_EQ(LoadListExpansion(u"FileOpen::Splitters"), (std::vector<int32_t>{250, 550}));
    EXPECT_FALSE(LoadListColumns(u"DirectoryList").empty());
    EXPECT_TRUE(dialog->Result().empty());
}

// Stored splitters: two values are clamped and kept apart, any other count is ignored; a drag is
// clamped the same way and ignored while the dialog has no width.
TEST_F(FileOpenDialogTest, SplittersAreClampedWhenReadAndDragged) {
    const struct {
        std::vector<int32_t> stored;
        std::vector<int32_t> used;
    } cases[] = {
        {{300, 250}, {200, 250}},      {{120, 600}, {120, 600}}, {{10, 900}, {100, 800}},
        {{200, 300, 400}, {250, 550}}, {{200}, {250, 550}},
    };
    for (const auto& c : cases) {
        SaveListExpansion(u"FileOpen::Splitters", c.stored);
        Open(folder);
        EXPECT_EQ(dialog->Splitters(), c.used) << c.stored.size();
        Command(plat::IDCANCEL);
        dialog.reset();
    }
    SaveListExpansion(u"FileOpen::Splitters", {250, 550});
    Open(folder);
    const plat::Hwnd hwnd = dialog->GetHwnd();
    const plat::Rect client = plat::GetClientRect(hwnd);
    const auto screenX = [&](int32_t perMille) {
        return plat::ClientToScreen(hwnd, plat::Point{client.Width() * perMille / 1000, 0}).x;
    };
    dialog->OnSplitterMoved(CFileOpenDialog::kSplitter1Id, screenX(400));
    EXPECT_EQ(dialog->Splitters(), (std::vector<int32_t>{290, 550}));
    dialog->OnSplitterMoved(CFileOpenDialog::kSplitter2Id, screenX(100));
    EXPECT_EQ(dialog->Splitters(), (std::vector<int32_t>{150, 200}));
    // The panes follow: the folder tree ends at the second splitter.
    const plat::Rect tree = plat::GetWindowRect(plat::GetDlgItem(hwnd, CFileOpenDialog::kDirectoryListId));
    const plat::Rect second = plat::GetWindowRect(plat::GetDlgItem(hwnd, CFileOpenDialog::kSplitter2Id));
    EXPECT_EQ(tree.right, second.left);
    Command(plat::IDOK);
    EXPECT_EQ(LoadListExpansion(u"FileOpen::Splitters"), (std::vector<int32_t>{150, 200}));
}

// With no placement stored the dialog stands centred over its owner.
TEST_F(FileOpenDialogTest, FirstStartIsCentredOverTheOwner) {
    // An empty placement counts as none (the process keeps what earlier runs stored).
    AppearanceManager::GetInstance().SetStoredWindowRect(u"FileOpenDialog", StoredPlacement{});
    Open(folder);
    const plat::Rect own = plat::GetWindowRect(dialog->GetHwnd());
    const plat::Rect owner = plat::GetWindowRect(Host());
    ASSERT_GT(own.Width(), 0);
    EXPECT_NEAR(own.left + own.Width() / 2, owner.left + owner.Width() / 2, 1);
    EXPECT_NEAR(own.top + own.Height() / 2, owner.top + owner.Height() / 2, 1);
}

// At 144 DPI the stored splitters are the same thousandths of the width: read, laid out and stored
// again without scaling.
TEST_F(FileOpenDialogTest, StoredSplittersAreFractionsAtEveryDpi) {
    AppearanceManager::GetInstance().Initialize(nullptr, 144);
    SaveListExpansion(u"FileOpen::Splitters", {280, 600});
    Open(folder);
    EXPECT_EQ(dialog->Splitters(), (std::vector<int32_t>{280, 600}));
    const plat::Hwnd hwnd = dialog->GetHwnd();
    const int32_t width = plat::GetClientRect(hwnd).Width();
    const auto at = [&](int32_t id) {
        const plat::Rect r = plat::GetWindowRect(plat::GetDlgItem(hwnd, id));
        return plat::ScreenToClient(hwnd, plat::Point{r.left, r.top}).x;
    };
    EXPECT_NEAR(at(CFileOpenDialog::kSplitter1Id), width * 280 / 1000, 2);
    EXPECT_NEAR(at(CFileOpenDialog::kSplitter2Id), width * 600 / 1000, 2);
    Command(plat::IDCANCEL);
    EXPECT_EQ(LoadListExpansion(u"FileOpen::Splitters"), (std::vector<int32_t>{280, 600}));
    AppearanceManager::GetInstance().Initialize(nullptr, 96);
}

// Three chosen files show quoted in the name field and OK gives their full paths.
TEST_F(FileOpenDialogTest, SelectedFilesFillTheNameFieldAndOk) {
    Open(folder);
    SelectLines({0});
    EXPECT_EQ(dialog->GetNameField()->GetText(), u"a.log");
    SelectLines({0, 1, 2});
    EXPECT_EQ(dialog->GetNameField()->GetText(), u"\"a.log\" \"b.txt\" \"c.log\"");
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(dialog->GetHwnd(), plat::IDOK)));
    // A click on empty space leaves the text; OK then goes by that text, which names no file.
    TreeListEvent empty(Kind::LeftDown);
    dialog->GetFileList()->HandleListEvent(empty);
    EXPECT_EQ(dialog->GetNameField()->GetText(), u"\"a.log\" \"b.txt\" \"c.log\"");
    EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dialog->GetHwnd(), plat::IDOK)));
    SelectLines({0, 1, 2});
    Command(plat::IDOK);
    EXPECT_EQ(dialog->EndCode(), plat::IDOK);
    EXPECT_EQ(dialog->Result(), (std::vector<std::u16string>{At("a.log"), At("b.txt"), At("c.log")}));
}

// "%VAR%/name" with Enter: 265 goes to the folder and selects the file, the 9 after it ends the
// dialog with the file; a second report of the same key finds the dialog ended.
TEST_F(FileOpenDialogTest, TypedPathWithVariableEndsWithTheFile) {
    ::setenv("VUNA_OPEN_TEST", m_dir.c_str(), 1);
    Open(At("inner"));
    EXPECT_EQ(dialog->CurrentFolder(), At("inner"));
    dialog->GetNameField()->SetText(u"%VUNA_OPEN_TEST%/b.txt", false);
    Command(CFileOpenDialog::kNameFieldId, CFileOrFolderSuggest::kTextConfirmed);
    EXPECT_EQ(dialog->CurrentFolder(), Orvik::fromUtf8(m_dir.string()));
    EXPECT_EQ(dialog->GetNameField()->GetText(), u"b.txt");
    EXPECT_EQ(dialog->GetFileList()->GetSelectedPaths(), (std::vector<std::u16string>{At("b.txt")}));
    Command(CFileOpenDialog::kNameFieldId, plat::CBN_SELENDOK);
    EXPECT_EQ(dialog->EndCode(), plat::IDOK);
    EXPECT_EQ(dialog->Result(), (std::vector<std::u16string>{At("b.txt")}));
    Command(CFileOpenDialog::kNameFieldId, plat::CBN_SELENDOK);
    Command(plat::IDOK);
    EXPECT_EQ(dialog->Result(), (std::vector<std::u16string>{At("b.txt")}));
    // A name that is not there: the dialog stays at the folder.
    dialog.reset();
    Open(folder);
    dialog->GetNameField()->SetText(u"%VUNA_OPEN_TEST%/inner/none.log", false);
    Command(CFileOpenDialog::kNameFieldId, CFileOrFolderSuggest::kTextConfirmed);
    Command(CFileOpenDialog::kNameFieldId, plat::CBN_SELENDOK);
    EXPECT_EQ(dialog->EndCode(), 0);
    EXPECT_EQ(dialog->CurrentFolder(), At("inner"));
    ::unsetenv("VUNA_OPEN_TEST");
}

// Two patterns with "24h" list only the recent matching files; "All" lists them again.
TEST_F(FileOpenDialogTest, TypePatternsAndTimeRange) {
    const uint64_t old = Calendar::getFileTimeFromMinutes64(Calendar::now(false) - 2000);
    SetFileTime(m_dir / "c.log", old);
    WriteFile(m_dir / "d.dat", 1);
    Open(folder);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.log", "b.txt", "c.log", "d.dat"}));
    SetType(u"*.log;*.txt");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.log", "b.txt", "c.log"}));
    dialog->OnTimeRange(4);
    EXPECT_EQ(dialog->AgeLimit(), 1440u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.log", "b.txt"}));
    dialog->OnTimeRange(1);
    EXPECT_EQ(dialog->AgeLimit(), 0u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.log", "b.txt", "c.log"}));
}

// The type text goes first into the recent filters; an older one equal but for case goes, one
// with a leading blank stays; at most 15 remain.
TEST_F(FileOpenDialogTest, RecentFiltersAreDeduplicatedWithoutCase) {
    CIRecentSettings recent = Recent();
    for (const char16_t* text : {u"*.log", u"*.TXT", u" *.txt", u""}) recent.addRecentFileFilter(text, true);
    Open(folder);
    // The first stored filter applies at the start.
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.log", "c.log"}));
    SetType(u"*.txt");
    Command(plat::IDCANCEL);
    std::vector<std::u16string> texts;
    for (uint64_t i = 0; i < recent.getRecentFileFilterCount(); ++i)
        texts.push_back(recent.getRecentFileFilterAt(i));
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"*.txt", u"*.log", u" *.txt"}));
    for (int i = 0; i < 16; ++i) {
        dialog.reset();
        Open(folder);
        SetType(u"*." + Orvik::fromUtf8(std::to_string(i)));
        Command(plat::IDCANCEL);
    }
    EXPECT_EQ(recent.getRecentFileFilterCount(), 15u);
    EXPECT_EQ(std::u16string(recent.getRecentFileFilterAt(0)), u"*.15");
}

// A link to a file gives its target, a dangling link is left out; a link to a folder is a folder
// of the tree, not a file of the list.
TEST_F(FileOpenDialogTest, LinksAreFollowedOnOk) {
    fs::create_symlink(m_dir / "inner", m_dir / "to-inner");
    fs::create_symlink(m_dir / "inner" / "deep.log", m_dir / "to-deep");
    fs::create_symlink(m_dir / "gone", m_dir / "to-gone");
    Open(folder);
    ASSERT_EQ(Names(), (std::vector<std::string>{"a.log", "b.txt", "c.log", "to-deep", "to-gone"}));
    SelectLines({3, 4});
    Command(plat::IDOK);
    EXPECT_EQ(dialog->EndCode(), plat::IDOK);
    EXPECT_EQ(dialog->Result(), (std::vector<std::u16string>{At("inner/deep.log")}));
}

// F5 reads the folder again; "Back to old dialog" ends with the folder shown as the last one.
TEST_F(FileOpenDialogTest, RefreshAndBackToOldDialog) {
    Open(folder);
    WriteFile(m_dir / "new.log", 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.log", "b.txt", "c.log"}));
    plat::SendMessage(dialog->GetHwnd(), plat::WM_KEYDOWN, plat::VK_F5, 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.log", "b.txt", "c.log", "new.log"}));
    dialog->NavigateTo(u"inner", false, false, false);
    EXPECT_EQ(dialog->CurrentFolder(), At("inner"));
    LastOpenDialogFolder().clear();
    Command(CFileOpenDialog::kBackToOldId);
    EXPECT_EQ(dialog->EndCode(), CFileOpenDialog::kBackToOldId);
    EXPECT_EQ(LastOpenDialogFolder(), At("inner"));
}

// Favourites mode over a collection of two sets whose files the test's collector gives: a.log to
// be opened (preselected), b.txt not.
class FileOpenFavoritesTest : public FileOpenDialogTest {
protected:
    void SetUp() override {
        FileOpenDialogTest::SetUp();
        CIFavoriteSetCollection collection(program.get()->AddNewFavoriteSetCollection(), false);
        for (const char16_t* name : {u"Other", u"Logs"}) collection.createFavoriteSet().setName(name);
        CFileOpenDialog::SetFavoriteFilesSource([this](const CIFavoriteSet& set) {
            std::vector<Orvik::FileFind::Entry> files;
            if (std::u16string_view(set.getName()) != u"Logs") return files;
            for (const auto& [name, open] : {std::pair{u"a.log", true}, std::pair{u"b.txt", false}}) {
                Orvik::FileFind::Entry e;
                const std::u16string folder = Orvik::fromUtf8(m_dir.string());
                e.folder = SingleStoredString(folder.c_str());
                e.name = SingleStoredString(name);
                e.flag = open;
                e.lastWriteTime = {1, 1};
                files.push_back(e);
            }
            return files;
        });
    }
    void TearDown() override {
        CFileOpenDialog::SetFavoriteFilesSource({});
        FileOpenDialogTest::TearDown();
    }
    bool Visible(int32_t id) const { return plat::IsWindowVisible(plat::GetDlgItem(dialog->GetHwnd(), id)); }
    void ExpectMode(bool favorites) const {
        EXPECT_EQ(dialog->InFavoritesMode(), favorites);
        for (int32_t id : {CFileOpenDialog::kFavoriteSetsId, CFileOpenDialog::kResultListId,
                           CFileOpenDialog::kFavoritesBarId})
            EXPECT_EQ(Visible(id), favorites) << id;
        for (int32_t id :
             {CFileOpenDialog::kDirectoryListId, CFileOpenDialog::kFileListId, CFileOpenDialog::kTimeBarId})
            EXPECT_EQ(Visible(id), !favorites) << id;
        EXPECT_EQ(plat::IsWindowEnabled(plat::GetDlgItem(dialog->GetHwnd(), CFileOpenDialog::kTypeComboId)),
                  !favorites);
    }
    FavoriteSetsList& Sets() const {
        return *static_cast<FavoriteSetsList*>(dialog->GetFavoriteSetsWindow());
    }
    std::vector<std::u16string> SetNames() const {
        std::vector<std::u16string> names;
        for (uint64_t i = 0; i < Sets().Count(); ++i) names.push_back(Sets().ChildAt(int64_t(i)).getName());
        return names;
    }
    // A click on a button of the favourites bar, as the bar reports it.
    void ClickBar(int32_t command) {
        auto* bar = dynamic_cast<UserToolbar*>(
            plat::WindowFromHandle(plat::GetDlgItem(dialog->GetHwnd(), CFileOpenDialog::kFavoritesBarId)));
        ASSERT_TRUE(bar);
        ToolbarClickInfo info;
        info.window = bar->GetHwnd();
        info.item = bar->FindItem(command);
        info.reason = ToolbarClickInfo::kItemClick;
        plat::SendMessage(dialog->GetHwnd(), UserToolbar::ClickMessage(), plat::WParam(command),
                          plat::PackPointer(&info));
    }
    // A point of a set's line: on the edit image at the cell's right end, or on the name.
    plat::Point SetPoint(int64_t line, bool onImage) const {
        const TreeListLayout& layout = Sets().Layout();
        const int32_t y =
            layout.panes.front().rect.top + layout.lineHeight * int32_t(line) + layout.lineHeight / 2;
        return {onImage ? layout.innerRect.right - layout.cellInset - 3 : layout.innerRect.left + 6, y};
    }
    void Mouse(plat::MsgId msg, plat::Point p) {
        plat::SetCursorPos(plat::ClientToScreen(Sets().GetHwnd(), p));
        plat::SendMessage(Sets().GetHwnd(), msg, 0, plat::MakeLParam(p.x, p.y));
    }
    void ClickSet(int64_t line, bool onImage, bool twice = false) {
        const plat::Point p = SetPoint(line, onImage);
        Mouse(plat::WM_LBUTTONDOWN, p);
        Mouse(plat::WM_LBUTTONUP, p);
        if (!twice) return;
        Mouse(plat::WM_LBUTTONDBLCLK, p);
        Mouse(plat::WM_LBUTTONUP, p);
    }
    void ChooseSource(int64_t line) {
        TreeListEvent event(Kind::LeftDown);
        event.line = line;
        dialog->GetDriveList()->HandleListEvent(event);
        plat::test::Drain();
    }
};

// The remembered favourites come back at the start with the set's files, the flagged one chosen;
// OK with part of the set gives its paths, with all of it the set; the state is stored again.
TEST_F(FileOpenFavoritesTest, RememberedSetOpensAndOkGivesTheSetWhenWhollyChosen) {
    CIRecentSettings recent = Recent();
    recent.setFavoriteSelected(true);
    recent.setRecentFavoriteCollection(u"Favorites");
    recent.setRecentFavoriteSelection(u"Logs");
    Open(folder);
    ExpectMode(true);
    ASSERT_EQ(dialog->GetResultList()->Entries().size(), 2u);
    EXPECT_EQ(dialog->GetResultList()->GetSelectedPaths(), (std::vector<std::u16string>{At("a.log")}));
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(dialog->GetHwnd(), plat::IDOK)));
    Command(plat::IDOK);
    EXPECT_EQ(dialog->EndCode(), plat::IDOK);
    EXPECT_EQ(dialog->Result(), (std::vector<std::u16string>{At("a.log")}));
    EXPECT_FALSE(dialog->ChosenFavoriteSet().get());

    recent.setRecentFavoriteSelection(u"");
    dialog.reset();
    Open(folder);
    EXPECT_TRUE(dialog->SelectFavoriteSet(u"Logs"));
    TreeListEvent all(Kind::KeyDown);
    all.value = 'A';
    all.ctrl = true;
    dialog->GetResultList()->HandleListEvent(all);
    Command(plat::IDOK);
    ASSERT_TRUE(dialog->ChosenFavoriteSet().get());
    EXPECT_EQ(std::u16string(dialog->ChosenFavoriteSet().getName()), u"Logs");
    EXPECT_TRUE(recent.getFavoriteSelected());
    EXPECT_EQ(std::u16string(recent.getRecentFavoriteSelection()), u"Logs");
    EXPECT_EQ(std::u16string(recent.getRecentFavoriteCollection()), u"Favorites");
}

// Choosing "Favorites" switches the panes and leaves the file list's lines; a source again brings
// the folder panes back at its folder. Cancel in folder mode stores folder mode.
TEST_F(FileOpenFavoritesTest, SourceChoiceSwitchesTheMode) {
    Open(folder);
    ExpectMode(false);
    ASSERT_EQ(dialog->GetDriveList()->Lines().front()->GetDisplayName(), u"Favorites");
    ChooseSource(0);
    ExpectMode(true);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.log", "b.txt", "c.log"}));
    EXPECT_TRUE(dialog->GetResultList()->Entries().empty());
    ASSERT_EQ(dialog->GetPathBar()->GetItems().size(), 1u);
    EXPECT_EQ(dialog->GetPathBar()->GetItems().front().text, u"Favorites");
    ChooseSource(1);
    ExpectMode(false);
    EXPECT_FALSE(dialog->CurrentFolder().empty());
    Command(plat::IDCANCEL);
    EXPECT_FALSE(Recent().getFavoriteSelected());
}

// The bar's buttons follow the sets' selection; a double click on a set ends the dialog with it.
TEST_F(FileOpenFavoritesTest, BarFollowsTheSelectionAndADoubleClickChoosesTheSet) {
    Open(folder);
    ChooseSource(0);
    auto* bar = dynamic_cast<UserToolbar*>(
        plat::WindowFromHandle(plat::GetDlgItem(dialog->GetHwnd(), CFileOpenDialog::kFavoritesBarId)));
    ASSERT_TRUE(bar);
    const auto enabled = [&](int32_t command) {
        const ToolbarItem* item = bar->FindItem(command);
        return item && !(item->state & eToolbarState_Disabled);
    };
    const auto states = [&] {
        std::vector<bool> out;
        for (int32_t command : CFileOpenDialog::kFavoritesCommands) out.push_back(enabled(command));
        return out;
    };
    // Add, Delete, Copy, edit, Up, Down.
    EXPECT_EQ(states(), (std::vector<bool>{true, false, false, false, false, false}));
    ASSERT_TRUE(dialog->SelectFavoriteSet(u"Other"));
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true, true, false, true}));
    ASSERT_TRUE(dialog->SelectFavoriteSet(u"Logs"));
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true, true, true, false}));
    // Two sets selected: the pane keeps the files of the one before and only Add and Up remain.
    Sets().SelectLine(0, 0, false, true);
    EXPECT_EQ(Sets().GetSelectedLines(), (std::vector<int64_t>{0, 1}));
    EXPECT_EQ(states(), (std::vector<bool>{true, false, false, false, false, true}));
    EXPECT_EQ(dialog->GetResultList()->Entries().size(), 2u);
    // A double click that would choose a set with two selected only updates the buttons.
    TreeListEvent both(Kind::DoubleClick);
    both.line = 0;
    Sets().DispatchEvent(both);
    EXPECT_EQ(dialog->EndCode(), 0);
    ASSERT_TRUE(dialog->SelectFavoriteSet(u"Logs"));
    TreeListEvent twice(Kind::DoubleClick);
    twice.line = 1;
    auto* sets = dynamic_cast<TreeListControlCore*>(dialog->GetFavoriteSetsWindow());
    ASSERT_TRUE(sets);
    sets->DispatchEvent(twice);
    EXPECT_EQ(dialog->EndCode(), plat::IDOK);
    ASSERT_TRUE(dialog->ChosenFavoriteSet().get());
    EXPECT_EQ(std::u16string(dialog->ChosenFavoriteSet().getName()), u"Logs");
}

// The bar with an editor that records what it is given: Add after lines 2-4 lands at line 5 and
// opens the editor on the new set at once, Cancel there keeps it; Copy names the copy after the
// source, an empty name too; Up with 0, 1 and 4 moves only 4; Delete asks nothing and the last set
// going leaves an empty pane.
TEST_F(FileOpenFavoritesTest, BarCommandsRunTheEditorOnTheSetTheyLeaveSelected) {
    CIFavoriteSetCollection collection(program.get()->GetFavoriteSetCollectionAt(0), false);
    for (const char16_t* name : {u"A", u"B", u"C", u""}) collection.createFavoriteSet().setName(name);
    std::vector<std::u16string> edited;
    SetFavoriteSetEditor([&](const CIFavoriteSet& set, plat::Hwnd owner) {
        EXPECT_EQ(owner, dialog->GetHwnd());
        edited.push_back(set.getName());
    });
    CreateTitleTip(Host());
    Open(folder);
    ChooseSource(0);
    ASSERT_EQ(SetNames(), (std::vector<std::u16string>{u"Other", u"Logs", u"A", u"B", u"C", u""}));
    Sets().SelectLine(2, 0, false, false);
    Sets().SelectLine(4, 0, true, false);
    ClickBar(ID_ADD);
    EXPECT_EQ(SetNames(), (std::vector<std::u16string>{u"Other", u"Logs", u"A", u"B", u"C", u"", u""}));
    EXPECT_EQ(Sets().GetSelectedLines(), (std::vector<int64_t>{5}));
    EXPECT_EQ(edited, (std::vector<std::u16string>{u""}));
    // The name is typed in place: stored, and no expression tip for a text that is none.
    ASSERT_TRUE(Sets().EditorWindow());
    TreeListEvent typed;
    MakeTreeListTextEvent(typed, TreeListEventKind::EditChanged, u"a{(b", 0, 5, 0, 0);
    Sets().HandleListEvent(typed);
    ASSERT_TRUE(GetTitleTip());
    EXPECT_FALSE(GetTitleTip()->IsWindow() && plat::IsWindowVisible(GetTitleTip()->GetHwnd()));
    TreeListEvent named;
    MakeTreeListTextEvent(named, TreeListEventKind::EditEnded, u"a{(b", 0, 5, 0, 0);
    Sets().HandleListEvent(named);
    EXPECT_EQ(std::u16string(Sets().ChildAt(5).getName()), u"a{(b");

    ASSERT_TRUE(dialog->SelectFavoriteSet(u""));
    ClickBar(ID_COPY_ENTRY);
    EXPECT_EQ(SetNames().back(), u" (copy)");
    EXPECT_EQ(Sets().GetSelectedLines(), (std::vector<int64_t>{int64_t(Sets().Count()) - 1}));
    EXPECT_EQ(edited.back(), u" (copy)");
    ClickBar(CFileOpenDialog::kEditSetCommand);
    EXPECT_EQ(edited.size(), 3u);
    // Disabled buttons are still reported: with two sets selected nothing is copied or edited.
    Sets().SelectLine(0, 0, false, false);
    Sets().SelectLine(1, 0, false, true);
    const uint64_t count = Sets().Count();
    ClickBar(ID_COPY_ENTRY);
    ClickBar(CFileOpenDialog::kEditSetCommand);
    EXPECT_EQ(Sets().Count(), count);
    EXPECT_EQ(edited.size(), 3u);

    Sets().SelectLine(4, 0, false, true);
    ClickBar(ID_MOVE_UP);
    EXPECT_EQ(SetNames()[3], u"C");
    EXPECT_EQ(Sets().GetSelectedLines(), (std::vector<int64_t>{0, 1, 3}));

    while (Sets().Count() > 0) {
        ASSERT_TRUE(dialog->SelectFavoriteSet(Sets().ChildAt(0).getName()));
        ClickBar(ID_DELETE);
    }
    EXPECT_TRUE(Sets().GetSelectedLines().empty());
    EXPECT_TRUE(dialog->GetResultList()->Entries().empty());
    EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dialog->GetHwnd(), plat::IDOK)));
    EXPECT_EQ(dialog->EndCode(), 0);
    SetFavoriteSetEditor({});
    DestroyTitleTip();
}

// Clicks on the pane: the name only selects, the edit image opens the editor (a double click there
// too, without choosing the set), Ctrl with the activating click edits that set alone, a double
// click on a name ends the dialog with the set. A date edited in the editor fills the result pane
// again.
TEST_F(FileOpenFavoritesTest, ClicksOnTheSetsAndTheEditorsDateEdit) {
    int logsFiles = 2;
    CFileOpenDialog::SetFavoriteFilesSource([&](const CIFavoriteSet& set) {
        std::vector<Orvik::FileFind::Entry> files;
        if (std::u16string_view(set.getName()) != u"Logs") return files;
        for (const char16_t* name : {u"a.log", u"b.txt", u"c.log"}) {
            if (int(files.size()) == logsFiles) break;
            Orvik::FileFind::Entry e;
            const std::u16string where = Orvik::fromUtf8(m_dir.string());
            e.folder = SingleStoredString(where.c_str());
            e.name = SingleStoredString(name);
            e.flag = true;
            files.push_back(e);
        }
        return files;
    });
    std::vector<std::u16string> edited;
    SetFavoriteSetEditor([&](const CIFavoriteSet& set, plat::Hwnd owner) {
        edited.push_back(set.getName());
        if (std::u16string_view(set.getName()) != u"Logs") return;
        // The editor passes the end of a date edit in its entry list on to its owner.
        logsFiles = 3;
        plat::NotifyHeader header;
        header.hwndFrom = Host();
        header.idFrom = 1164;
        header.code = TreeListControlCore::kEditEndNotify;
        plat::SendMessage(owner, plat::WM_NOTIFY, 1164, plat::PackPointer(&header));
    });
    Open(folder);
    ChooseSource(0);
    ClickSet(1, false);
    EXPECT_EQ(Sets().GetSelectedLines(), (std::vector<int64_t>{1}));
    EXPECT_TRUE(edited.empty());
    EXPECT_EQ(dialog->GetResultList()->Entries().size(), 2u);
    ClickSet(1, true);
    EXPECT_EQ(edited, (std::vector<std::u16string>{u"Logs"}));
    EXPECT_EQ(dialog->GetResultList()->Entries().size(), 3u);
    EXPECT_EQ(dialog->GetResultList()->GetSelectedLines().size(), 3u);
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(dialog->GetHwnd(), plat::IDOK)));
    edited.clear();
    ClickSet(0, true, true);
    EXPECT_FALSE(edited.empty());
    EXPECT_EQ(edited.back(), u"Other");
    EXPECT_EQ(dialog->EndCode(), 0);
    // Ctrl: line 1 joins the selection with the first press, the double click edits it alone.
    edited.clear();
    plat::SetKeyDown(plat::VK_LCONTROL, true);
    ClickSet(1, false, true);
    plat::ResetKeyState();
    EXPECT_EQ(edited, (std::vector<std::u16string>{u"Logs"}));
    EXPECT_EQ(Sets().GetSelectedLines(), (std::vector<int64_t>{1}));
    EXPECT_EQ(dialog->EndCode(), 0);
    ClickSet(0, false, true);
    EXPECT_EQ(dialog->EndCode(), plat::IDOK);
    ASSERT_TRUE(dialog->ChosenFavoriteSet().get());
    EXPECT_EQ(std::u16string(dialog->ChosenFavoriteSet().getName()), u"Other");
    SetFavoriteSetEditor({});
}

}  // namespace
}  // namespace vuna
