/*
 * Drives the find-files dialog as a user would and compares what its panes show with what the
 * shared configuration holds. A test seeds the configuration with SetPatterns, calls Open, sends
 * button, toolbar or list events through the helpers and then reads the configuration and the
 * lists back. Pattern 0 is the working pattern and the stored ones follow it. Searches advance
 * only when OnTimer runs, so a test that needs results has to tick by hand. Whatever a test leaves
 * open is taken down in TearDown: window, dialog object, then threads.
 */
#include <QLineEdit>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "FindTestSupport.h"
#include "find/CFindFilesDialog.h"
#include "find/CFindFilesResultList.h"
#include "find/CFindFilesSettingsList.h"
#include "find/CPatternList.h"
#include "find/PatternToolbar.h"
#include "orvik/TextConvert.h"
#include "platform/core/Codes.h"
#include "platform/core/Keys.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "toolkit/CommandIds.h"
#include "toolkit/ListColumnStore.h"
#include "toolkit/SplitterControl.h"
#include "toolkit/ToolbarClickInfo.h"

namespace vuna::test {
namespace {

using D = CFindFilesDialog;
using Kind = TreeListEventKind;

// A folder of the test's own under the system's temporary folder.
class TempFolder {
public:
    TempFolder() {
        // The process id separates test runs side by side, and the counter separates folders
        // within one run.
        m_path = std::filesystem::temp_directory_path() /
                 ("vuna-findfiles-" + std::to_string(::getpid()) + "-" + std::to_string(s_next++));
        std::filesystem::create_directories(m_path);
    }
    // A TempFolder is a local of the test body, so it is removed before TearDown destroys the
    // dialog. A search over it has to be idle or ended by then.
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    void File(const std::string& name, const std::string& text) const {
        // The unnamed stream closes at the end of the statement, so the text is written before a
        // search can look for the file.
        std::ofstream(m_path / name) << text;
    }
    std::u16string Path() const { return Orvik::fromUtf8(m_path.string()); }

private:
    static inline int s_next = 0;
    std::filesystem::path m_path;
};

class FindFilesDialogTest : public FindWindowTest {
protected:
    void SetUp() override {
        FindWindowTest::SetUp();
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
    }
    void TearDown() override {
        // Tests that closed the dialog by a command leave the object without a window, hence the
        // check. A window that is still there goes before the object that serves it.
        if (m_dialog && plat::IsWindow(m_dialog->GetHwnd())) plat::DestroyWindow(m_dialog->GetHwnd());
        m_dialog.reset();
        // A std::thread destroyed while joinable ends the program, so each run is joined before
        // the vector goes.
        for (std::thread& t : m_runs) t.join();
        FindWindowTest::TearDown();
    }
    // Patterns 0 "work" (Mask *.log, one folder), then stored ones by name.
    void SetPatterns(std::initializer_list<const char16_t*> stored) {
        // Empties the configuration first, so a test can call this again for each of its cases.
        // Removing index 0 until the count is 0 avoids stepping over entries that move up.
        CIAppConfig root = Config();
        while (root.getFindFilesPatternCount() > 0)
            root.get()->RemoveFindFilesPattern(root.getFindFilesPattern(0).get());
        CIFindFilesPattern first(root.get()->AddNewFindFilesPattern(), false);
        first.setName(u"work");
        // Only the working pattern gets a mask and a folder here, which lets a test tell a real
        // copy of it from a new pattern that merely has its name.
        first.setMask(u"*.log");
        first.addFolders(u"/var/log", true);
        for (const char16_t* name : stored) {
            CIFindFilesPattern p(root.get()->AddNewFindFilesPattern(), false);
            p.setName(name);
        }
    }
    // Reads the configuration and not the list, so a test can check the two against each other.
    std::vector<std::u16string> Names() {
        std::vector<std::u16string> out;
        for (uint64_t i = 0; i < Config().getFindFilesPatternCount(); ++i)
            out.emplace_back(Config().getFindFilesPattern(i).getName());
        return out;
    }
    D& Open() {
        m_dialog = std::make_unique<D>();
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return a reference.
        EXPECT_TRUE(m_dialog->Create(Host()));
        plat::ShowWindow(m_dialog->GetHwnd(), plat::SW_SHOW);
        plat::test::Drain();
        return *m_dialog;
    }
    CPatternList& Patterns() const { return *m_dialog->GetPatternList(); }
    // Sends what a button click sends: the id in the low word, the click code in the high word and
    // the control as LParam. SendMessage returns after the handler, so a close has run its course
    // when this returns.
    void Command(int32_t id) {
        plat::SendMessage(m_dialog->GetHwnd(), plat::WM_COMMAND,
                          plat::MakeWParam(uint16_t(id), plat::BN_CLICKED),
                          plat::GetDlgItem(m_dialog->GetHwnd(), id).ToLParam());
    }
    void Toolbar(uint32_t command) {
        // The click info lives on the stack, which is enough because the message is handled before
        // SendMessage returns.
        ToolbarClickInfo info;
        plat::SendMessage(m_dialog->GetHwnd(), UserToolbar::ClickMessage(), plat::WParam(command),
                          plat::PackPointer(&info));
        plat::test::Drain();
    }
    // Hands the event straight to the list without any mouse or key input. For KeyDown the key
    // code travels in value.
    bool PatternEvent(Kind kind, int64_t line, bool ctrl = false, int32_t value = 0) {
        TreeListEvent event(kind);
        event.line = line;
        event.column = 0;
        event.ctrl = ctrl;
        event.value = value;
        const bool handled = Patterns().HandleListEvent(event);
        plat::test::Drain();
        return handled;
    }
    bool NameEditorOpen() const {
        // An editor widget may exist while hidden, so both its presence and its visibility count.
        auto* edit = WidgetIn<QLineEdit>(Patterns().GetHwnd());
        return edit && edit->isVisible();
    }
    // Ticks as the timer would until the search is idle.
    void TickUntilIdle() {
        while (!m_dialog->GetRun()->IsSearchIdle()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            m_dialog->OnTimer();
        }
        // Results can arrive between the last tick and the idle check, and a search already idle
        // gets no tick in the loop. This last tick delivers what is left.
        m_dialog->OnTimer();
    }

    std::unique_ptr<D> m_dialog;
    std::vector<std::thread> m_runs;
};

TEST_F(FindFilesDialogTest, AnEmptyConfigurationGetsTheWorkingPatternShownAndSelected) {
    ASSERT_EQ(Config().getFindFilesPatternCount(), 0u);
    D& dialog = Open();
    ASSERT_EQ(Config().getFindFilesPatternCount(), 1u);
    EXPECT_EQ(Config().getFindFilesPattern(0).getMask(), std::u16string(u"*.txt"));
    EXPECT_EQ(Patterns().GetSelectedLines(), std::vector<int64_t>{0});
    TreeListCellInfo cell;
    ASSERT_TRUE(Patterns().GetCellInfo(0, 0, 0, cell));
    EXPECT_EQ(std::u16string(cell.text), u"current (unnamed)");
    // Compares the objects and not their values: the settings pane has to work on the very pattern
    // that the configuration holds.
    EXPECT_EQ(dialog.GetSettingsList()->GetPattern().get(), Config().getFindFilesPattern(0).get());
    TreeListCellInfo mask;
    ASSERT_TRUE(dialog.GetSettingsList()->GetCellInfo(0, 1, 1, mask));
    EXPECT_EQ(std::u16string(mask.text), u"*.txt");
    EXPECT_EQ(plat::GetWindowText(dialog.GetHwnd()), u"Find files");
}

TEST_F(FindFilesDialogTest, TheRecentPatternIsSelectedAndClosingWithoutASelectionStoresMinusOne) {
    struct Case {
        int32_t recent;
        int64_t row;
    };
    // Three patterns make rows 0 to 2 valid. A recent index of 5 or -1 is out of range and falls
    // back to row 0, and closing then stores the row shown, so 5 becomes 0.
    for (const Case c : {Case{2, 2}, Case{5, 0}, Case{-1, 0}, Case{1, 1}}) {
        SCOPED_TRACE(c.recent);
        SetPatterns({u"one", u"two"});
        Config().setRecentFindFilePattern(c.recent);
        D& dialog = Open();
        EXPECT_EQ(Patterns().GetSelectedLines(), std::vector<int64_t>{c.row});
        EXPECT_EQ(dialog.GetSettingsList()->GetPattern().get(),
                  Config().getFindFilesPattern(uint64_t(c.row)).get());
        Command(D::kOk);
        EXPECT_EQ(Config().getRecentFindFilePattern(), int32_t(c.row));
        m_dialog.reset();
    }
    Open();
    // With no row selected there is nothing to remember. Closing by Cancel writes the index too,
    // so -1 replaces the 1 left by the last case.
    Patterns().ClearSelection(true);
    Command(D::kCancel);
    EXPECT_EQ(Config().getRecentFindFilePattern(), -1);
}

TEST_F(FindFilesDialogTest, PatternCommandsKeepTheWorkingPatternFirst) {
    struct Case {
        const char* name;
        int64_t selected;
        uint32_t command;  // 0: the Delete key
        std::vector<std::u16string> names;
        int64_t selectedAfter;
        bool editor;
    };
    // Row 0 may be copied but neither deleted nor moved, and row 1 may not move up into its place.
    // After a deletion the selection keeps its index, limited to the last row: deleting row 1 of
    // three leaves 1, deleting row 2 also leaves 1. A moved row stays selected at its new place,
    // and a new row opens the name editor.
    const Case cases[] = {
        {"Insert adds a row at the end", 1, ID_ADD, {u"work", u"one", u"two", u""}, 3, true},
        {"Copy of row 0 lands at row 1", 0, ID_COPY_ENTRY, {u"work", u"work", u"one", u"two"}, 1, true},
        {"Delete refuses row 0", 0, ID_DELETE, {u"work", u"one", u"two"}, 0, false},
        {"Delete a middle row", 1, ID_DELETE, {u"work", u"two"}, 1, false},
        {"Delete the last row", 2, ID_DELETE, {u"work", u"one"}, 1, false},
        {"the Delete key", 2, 0, {u"work", u"one"}, 1, false},
        {"Move up refuses row 1", 1, ID_MOVE_UP, {u"work", u"one", u"two"}, 1, false},
        {"Move up row 2", 2, ID_MOVE_UP, {u"work", u"two", u"one"}, 1, false},
        {"Move down refuses row 0", 0, ID_MOVE_DOWN, {u"work", u"one", u"two"}, 0, false},
        {"Move down refuses the last row", 2, ID_MOVE_DOWN, {u"work", u"one", u"two"}, 2, false},
        {"Move down row 1", 1, ID_MOVE_DOWN, {u"work", u"two", u"one"}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPatterns({u"one", u"two"});
        D& dialog = Open();
        PatternEvent(Kind::LeftDown, c.selected);
        if (c.command == 0) {
            // The key event names no row, so the deletion has to go by the selection made above.
            PatternEvent(Kind::KeyDown, -1, false, int32_t(plat::VK_DELETE));
        } else {
            Toolbar(c.command);
        }
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(Patterns().Layout().lineCount, int64_t(c.names.size()));
        EXPECT_EQ(Patterns().GetSelectedLines(), std::vector<int64_t>{c.selectedAfter});
        EXPECT_EQ(dialog.GetSettingsList()->GetPattern().get(),
                  Config().getFindFilesPattern(uint64_t(c.selectedAfter)).get());
        EXPECT_EQ(NameEditorOpen(), c.editor);
        if (c.command == ID_COPY_ENTRY) {
            // The equal name alone would not prove a copy; the mask and the folder show that the
            // contents came along.
            const CIFindFilesPattern copy = Config().getFindFilesPattern(1);
            EXPECT_EQ(copy.getMask(), std::u16string(u"*.log"));
            ASSERT_EQ(copy.getFoldersCount(), 1u);
            EXPECT_EQ(copy.getFoldersAt(0), std::u16string(u"/var/log"));
        }
        plat::DestroyWindow(dialog.GetHwnd());
        m_dialog.reset();
    }
}

TEST_F(FindFilesDialogTest, ADoubleClickRenamesStoredPatternsOnlyAndCtrlRestartsTheSearch) {
    TempFolder folder;
    folder.File("a.log", "x");
    // The mask *.log leaves this file out, so exactly one result is expected below.
    folder.File("b.txt", "x");
    SetPatterns({u"one"});
    CIFindFilesPattern work = Config().getFindFilesPattern(0);
    work.clearFolders();
    work.addFolders(folder.Path().c_str(), true);
    D& dialog = Open();
    PatternEvent(Kind::DoubleClick, 0);
    EXPECT_FALSE(NameEditorOpen()) << "row 0 keeps its name";
    PatternEvent(Kind::DoubleClick, 1);
    ASSERT_TRUE(NameEditorOpen());
    auto* edit = WidgetIn<QLineEdit>(Patterns().GetHwnd());
    // Emptied first, so the final name depends on the typed text alone.
    edit->clear();
    TypeText(edit, u"logs");
    PressKey(edit, Qt::Key_Return);
    plat::test::Drain();
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"work", u"logs"}));

    // Row 0 is selected and row 1 double-clicked. Finding a.log shows that the search used the
    // folder of the selected working pattern, not the settings of the row under the click.
    PatternEvent(Kind::LeftDown, 0);
    PatternEvent(Kind::DoubleClick, 1, true);
    EXPECT_FALSE(NameEditorOpen());
    TickUntilIdle();
    const auto& rows = dialog.GetResultList()->Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::u16string(rows[0]->name()), u"a.log");
    // Again while idle: one more search, the list cleared first.
    PatternEvent(Kind::DoubleClick, 0, true);
    TickUntilIdle();
    EXPECT_EQ(dialog.GetResultList()->Rows().size(), 1u);
    EXPECT_EQ(plat::GetWindowText(plat::GetDlgItem(dialog.GetHwnd(), D::kFind)), u"&Find");
}

TEST_F(FindFilesDialogTest, ClosingStoresTheLayoutWithTheClampedSplitter) {
    SetPatterns({});
    D& dialog = Open();
    const plat::Point left = plat::ClientToScreen(dialog.GetHwnd(), {0, 0});
    SplitterNotify notify;
    notify.header.hwndFrom = plat::GetDlgItem(dialog.GetHwnd(), D::kVerticalSplitter);
    notify.header.idFrom = uintptr_t(D::kVerticalSplitter);
    notify.header.code = SplitterNotify::kCodeMoved;
    // The position is in screen coordinates. The left edge of the client area asks for a pane of
    // width 0, which the dialog limits to a fifth of the client width: for a width of 800 the
    // splitter ends up at 160.
    notify.position = left.x;
    plat::SendMessage(dialog.GetHwnd(), plat::WM_NOTIFY, plat::WParam(D::kVerticalSplitter),
                      plat::PackPointer(&notify));
    const plat::Rect client = plat::GetClientRect(dialog.GetHwnd());
    const plat::Rect splitter = plat::GetWindowRect(plat::GetDlgItem(dialog.GetHwnd(), D::kVerticalSplitter));
    EXPECT_NEAR(splitter.left - left.x, client.Width() / 5, 1) << "the layout follows at once";
    AppearanceManager::GetInstance();
    Command(D::kOk);
    // Stored as thousandths of the client size, so a fifth is 200 and stays valid when the dialog
    // opens at another size.
    EXPECT_EQ(LoadListColumns(u"FindFiles::Splitters"), (std::vector<int32_t>{200, 200}));
    EXPECT_EQ(LoadListColumns(u"FindFiles::List").size(), 5u);
    EXPECT_EQ(LoadListColumns(u"FindFiles::PatternList").size(), 2u);
    EXPECT_EQ(AppearanceManager::GetInstance().GetStoredPlacements().count(u"FindFilesDialog"), 1u);
}

TEST_F(FindFilesDialogTest, ClosingDuringAContentSearchReturnsAfterTheRunsEnded) {
    TempFolder folder;
    for (int i = 0; i < 3; ++i) folder.File("f" + std::to_string(i) + ".log", "needle");
    SetPatterns({});
    CIFindFilesPattern work = Config().getFindFilesPattern(0);
    work.clearFolders();
    work.addFolders(folder.Path().c_str(), true);
    work.setContent(u"needle");
    D& dialog = Open();
    std::atomic<int> started{0};
    std::atomic<bool> finished{false};
    // Replaces the content search by a thread of known duration, so the close below is sure to
    // meet a run in progress. The lambda captures locals of this test by reference, so the thread
    // must be done with them before the test returns.
    dialog.GetRun()->SetContentStarter([&](const FindParameters&, const std::vector<std::u16string>&,
                                           std::uint32_t, std::atomic<bool>&, FindInFilesCallback& callback) {
        ++started;
        m_runs.emplace_back([&finished, &callback] {
            // Slower than the close: a close that did not wait would return first.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            // Set before OnFinished, because that call may release the waiting close, which is
            // followed at once by the check of this flag.
            finished = true;
            callback.OnFinished(nullptr);
        });
    });
    Command(D::kFind);
    // The content search starts only after ticks have taken the file search far enough, so the
    // dialog is ticked until the starter was called.
    while (started.load() == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        dialog.OnTimer();
    }
    Command(D::kOk);
    EXPECT_TRUE(finished.load());
    EXPECT_EQ(dialog.GetRun(), nullptr);
}

}  // namespace
}  // namespace vuna::test
