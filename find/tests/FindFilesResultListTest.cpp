/*
 * Tests the list of found files with entries made in memory: sorting, menu, commands, deletion,
 * clipboard and cell texts. The fixture swaps the popup menu, the message box, the clipboard and
 * the desktop services for recorders, so a right click runs through to its effect without a user.
 * A test sets choice and answer beforehand, selects rows, sends an event and then reads what was
 * recorded in menus, questions, calls or the clipboard. These hooks are shared by the whole
 * process, so TearDown has to put them back.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FindTestSupport.h"
#include "find/CFindFilesResultList.h"
#include "orvik/ClipboardHelper.h"
#include "orvik/TextConvert.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/Codes.h"
#include "platform/core/Keys.h"
#include "platform/core/MenuConstants.h"
#include "platform/windows/Input.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MenuPopup.h"
#include "platform/windows/MenuTable.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Styles.h"

namespace vuna::test {
namespace {

using Kind = TreeListEventKind;
using R = CFindFilesResultList;
using plat::MF_END;
using plat::MF_POPUP;
using plat::MF_SEPARATOR;
using plat::MF_STRING;

// A found entry as the search makes them; nothing is read from disk.
class FoundEntry : public FileSystemEntry {
public:
    FoundEntry(std::u16string folder, std::u16string name, uint64_t size, uint64_t time, bool folderEntry)
        : FileSystemEntry(1, nullptr, folderEntry ? eDirectory : eFile),
          m_folder(std::move(folder)),
          m_name(std::move(name)),
          m_size(size),
          m_time(time) {
        // Taken from m_name, since the parameter has already been moved from. The extension starts
        // at the last dot and includes it: "b.TXT" gives ".TXT", and "small" has no dot and gives
        // an empty text.
        const size_t dot = m_name.rfind(u'.');
        m_ext = dot == std::u16string::npos ? u"" : m_name.substr(dot);
    }
    // The pointer leads into the entry's own string, so it is good for as long as the entry lives.
    const char16_t* name() const override { return m_name.c_str(); }
    const char16_t* ext() const override { return m_ext.c_str(); }
    uint64_t time() const override { return m_time; }
    const char16_t* path_element() const override { return m_name.c_str(); }
    // Joined with a slash whatever the folder looks like, so folder "c:\x" and name "a\b.log" give
    // "c:\x/a\b.log".
    std::u16string path() const override { return m_folder + u"/" + m_name; }
    const char16_t* displayName() const override { return m_name.c_str(); }
    uint64_t size() const override { return m_size; }

protected:
    void initChildren() override {}

private:
    std::u16string m_folder, m_name, m_ext;
    uint64_t m_size, m_time;
};

// The default time lies above 2^32, so such an entry has a date to show. Entries made with the
// defaults differ by name alone, which keeps sort results easy to predict.
FileSystemEntry::Ptr File(std::u16string name, uint64_t size = 1, uint64_t time = 1ull << 40,
                          std::u16string folder = u"/logs") {
    return std::make_shared<FoundEntry>(std::move(folder), std::move(name), size, time, false);
}
FileSystemEntry::Ptr Folder(std::u16string name) {
    return std::make_shared<FoundEntry>(u"/logs", std::move(name), 0, 1ull << 40, true);
}

// The program's context menus as far as the result list reads them: thirteen popups, then its own.
constexpr plat::MenuTableItem kContextMenu[] = {
    {MF_POPUP | MF_END, 0, u"ContextMenus"},
    {MF_POPUP, 0, u"0"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"1"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"2"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"3"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"4"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"5"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"6"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"7"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"8"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"9"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"10"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"11"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP, 0, u"12"},
    {MF_SEPARATOR | MF_END, 0, u""},
    {MF_POPUP | MF_END, 0, u"FfileFind"},
    {MF_STRING, R::kCommandOpen, u"Open"},
    {MF_STRING, R::kCommandEdit, u"Edit"},
    {MF_SEPARATOR, 0, u""},
    {MF_STRING, R::kCommandOpenLocation, u"Open file location"},
    {MF_STRING, R::kCommandCopyPath, u"File path to clipboard"},
    {MF_SEPARATOR, 0, u""},
    {MF_STRING | MF_END, R::kCommandDelete, u"Delete..."},
};

// Keeps every text in order instead of the latest only, so a test can compare several copies made
// one after the other.
class RecordingClipboard : public Orvik::ClipboardBackend {
public:
    bool setText(std::uint64_t, std::u16string_view text) override {
        // Stored as a string of its own, because a view may not outlive the call.
        texts.emplace_back(text);
        return true;
    }
    std::u16string getText(std::uint64_t) override { return texts.empty() ? u"" : texts.back(); }
    std::vector<std::u16string> texts;
};

class FindFilesResultListTest : public FindWindowTest {
protected:
    void SetUp() override {
        FindWindowTest::SetUp();
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
        plat::RegisterMenuTable(R::kMenuResource, kContextMenu);
        // Called in place of showing a menu. It notes the item texts, with a separator as an empty
        // text, and returns the command a user would have picked; 0 stands for a menu that was
        // dismissed.
        previousChooser = plat::SetMenuPopupChooser([this](plat::HMenu menu, plat::Point) {
            std::vector<std::u16string> items;
            for (int32_t i = 0; i < plat::GetMenuItemCount(menu); ++i)
                items.push_back(plat::GetMenuString(menu, uint32_t(i), plat::MF_BYPOSITION));
            menus.push_back(items);
            return choice;
        });
        // Notes text and caption joined by a bar and returns the prepared answer, so no box waits
        // for a user.
        previousBox = plat::SetMessageBoxHook(
            [this](plat::Hwnd, std::u16string_view text, std::u16string_view caption, uint32_t type) {
                questions.push_back(std::u16string(text) + u"|" + std::u16string(caption));
                questionTypes.push_back(type);
                return answer;
            });
        previousClipboard = Orvik::ClipboardHelper::getBackend();
        Orvik::ClipboardHelper::setBackend(&clipboard);
        // This is a reference to the one set of services for the process, so the assignments take
        // effect for every list until ResetDesktopServices runs.
        R::Services& services = R::DesktopServices();
        services.openDocument = [this](const std::u16string& p) {
            calls.push_back(u"open " + p);
            return true;
        };
        services.showInFileManager = [this](const std::u16string& p) { calls.push_back(u"show " + p); };
        services.openInEditor = [this](const std::u16string& p) {
            calls.push_back(u"edit " + p);
            return true;
        };
        services.removeFile = [this](const std::u16string& p) {
            calls.push_back(u"remove " + p);
            // Nothing is removed from disk. A path that contains "locked" reports failure, which
            // gives a test a file that cannot be deleted.
            return p.find(u"locked") == std::u16string::npos;
        };
        list = std::make_unique<R>();
        // The low height shows far fewer rows than the 40 that one test adds, so the list can be
        // scrolled.
        ASSERT_TRUE(list->Create(Host(), {0, 0, 300, 120}, u"", 0, 0, 1079));
        list->SetFont(AppearanceManager::GetInstance().GetDefaultFont());
        list->InitializeMetrics();
        list->AddResultColumns();
        plat::test::Drain();
    }
    void TearDown() override {
        // The list goes first, while the hooks it may call are still in place. The hooks capture
        // this fixture and so have to be taken out before it is destroyed.
        list.reset();
        R::ResetDesktopServices();
        Orvik::ClipboardHelper::setBackend(previousClipboard);
        plat::SetMessageBoxHook(previousBox);
        plat::SetMenuPopupChooser(previousChooser);
        FindWindowTest::TearDown();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        // Rows() is in display order, so this shows the effect of sorting and deleting. UTF-8
        // keeps the names readable in failure messages.
        for (const auto& e : list->Rows()) out.push_back(Orvik::toUtf8(e->name()));
        return out;
    }
    // A line or column of -1 means that the event belongs to none, as with the row of a header
    // click.
    bool Send(Kind kind, int64_t line = -1, int32_t column = -1, int32_t value = 0) {
        TreeListEvent event(kind);
        event.line = line;
        event.column = column;
        event.value = value;
        return list->HandleListEvent(event);
    }
    void Select(std::initializer_list<int64_t> rows) {
        list->ClearSelection(true);
        // The last argument adds the row to the selection instead of replacing it, hence the
        // clearing beforehand.
        for (const int64_t r : rows) list->SelectLine(r, 0, false, true);
    }
    std::u16string Cell(int64_t row, int32_t id) {
        TreeListCellInfo cell;
        EXPECT_TRUE(list->GetCellInfo(row, 0, id, cell));
        return cell.text;
    }

    std::unique_ptr<R> list;
    plat::MenuPopupChooser previousChooser;
    plat::MessageBoxHook previousBox;
    Orvik::ClipboardBackend* previousClipboard = nullptr;
    RecordingClipboard clipboard;
    std::vector<std::vector<std::u16string>> menus;
    std::vector<std::u16string> questions;
    std::vector<uint32_t> questionTypes;
    std::vector<std::u16string> calls;
    // 0 dismisses the menu, so a test that wants a command has to set this first.
    uint32_t choice = 0;
    int32_t answer = plat::IDYES;
};

TEST_F(FindFilesResultListTest, HeaderClicksSortDescendingAscendingThenInArrivalOrder) {
    // Arrival order a..f; the extensions differ in case, the names in letters beyond ASCII.
    list->AddEntries({File(u"c.log", 5), File(u"b.TXT", 9), File(u"öa.log", 5), File(u"a.Log", 5),
                      File(u"d.txt", 1), File(u"Öb.log", 5)});
    struct Case {
        const char* name;
        int32_t position;
        std::vector<std::string> order;
    };
    // The cases are clicks in a row on one list, so their order matters. The first click on a
    // column sorts descending, the second ascending, and the third restores arrival order. Ties go
    // to further keys, ascending whatever the direction: with .txt first, d.txt of size 1 comes
    // before b.TXT of size 9, and the .log files, all of size 5, follow by path. Letter case does
    // not count, so .Log equals .log.
    const Case cases[] = {
        {"Size descending, equal sizes by path ascending",
         3,
         {"b.TXT", "a.Log", "c.log", "öa.log", "Öb.log", "d.txt"}},
        {"Size ascending", 3, {"d.txt", "a.Log", "c.log", "öa.log", "Öb.log", "b.TXT"}},
        {"arrival order", 3, {"c.log", "b.TXT", "öa.log", "a.Log", "d.txt", "Öb.log"}},
        {"Ext. descending, ties by size ascending",
         2,
         {"d.txt", "b.TXT", "a.Log", "c.log", "öa.log", "Öb.log"}},
        {"Ext. ascending: ties keep going by size, then path",
         2,
         {"a.Log", "c.log", "öa.log", "Öb.log", "d.txt", "b.TXT"}},
        {"Name descending, folding letters beyond ASCII",
         0,
         {"Öb.log", "öa.log", "d.txt", "c.log", "b.TXT", "a.Log"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Send(Kind::HeaderClick, -1, c.position));
        EXPECT_EQ(Names(), c.order);
    }
    // Sort keys are not header positions: position 0, clicked last, gives key 1.
    EXPECT_EQ(list->SortKey(), 1);
}

TEST_F(FindFilesResultListTest, EqualEntriesKeepTheirArrivalOrderInEitherDirection) {
    // The same name, time and size, and folders that differ only in case: equal pairs under every
    // key up to the path, which orders the pairs.
    list->AddEntries({File(u"x.log", 3, 1ull << 40, u"/A"), File(u"X.LOG", 3, 1ull << 40, u"/a"),
                      File(u"x.Log", 3, 1ull << 40, u"/ä"), File(u"X.log", 3, 1ull << 40, u"/Ä")});
    // Each position is clicked twice, for descending and ascending. Descending order made by
    // turning the ascending one round would swap the entries of a pair, and this order would then
    // differ between the two clicks.
    for (const int32_t position : {0, 0, 1, 1, 2, 2, 3, 3}) {
        Send(Kind::HeaderClick, -1, position);
        // The spelling differs in case for each entry, so entries that compare as equal can still
        // be told apart here.
        EXPECT_EQ(Names(), (std::vector<std::string>{"x.log", "X.LOG", "x.Log", "X.log"}))
            << "sort key " << list->SortKey();
    }
}

TEST_F(FindFilesResultListTest, NewResultsKeepTheTopEntryAndShrinkTheSelectionToItsFirstEntry) {
    std::vector<FileSystemEntry::Ptr> first;
    // Starting at 100 gives every number three digits, so text order equals number order. Sorted
    // descending, m139 is row 0 and m127 is row 12.
    for (int i = 0; i < 40; ++i)
        first.push_back(File(u"m" + Orvik::fromUtf8(std::to_string(100 + i)) + u".log"));
    list->AddEntries(first);
    Send(Kind::HeaderClick, -1, 0);  // name descending: later names go above
    list->SetTopLine(10, 0);
    list->SelectLine(12, 0, false, false);
    // The third argument extends the selection from row 12 to row 14, which makes three rows.
    list->SelectLine(14, 0, true, false);
    ASSERT_EQ(list->GetSelectedLines().size(), 3u);
    // Read back instead of assumed to be 10, since the list may settle on another top line.
    const int64_t oldTop = list->Layout().panes.front().topLine;
    ASSERT_GE(oldTop, 10);
    // Entries are remembered by pointer, because their row numbers are about to change.
    const FileSystemEntry::Ptr top = list->Rows()[size_t(oldTop)];
    const FileSystemEntry::Ptr current = list->Rows()[12];

    // Two names sort above all the present ones and a.log below them, so each old row moves down
    // by two. The selection of rows 12 to 14 shrinks to its first entry, now at row 14.
    list->AddEntries({File(u"z1.log"), File(u"z2.log"), File(u"a.log")});
    ASSERT_EQ(list->Rows().size(), 43u);
    const int64_t topLine = list->Layout().panes.front().topLine;
    EXPECT_EQ(list->Rows()[size_t(topLine)], top);
    EXPECT_EQ(topLine, oldTop + 2) << "two new entries sort above it";
    ASSERT_EQ(list->GetSelectedLines(), std::vector<int64_t>{14});
    EXPECT_EQ(list->Rows()[14], current);
}

TEST_F(FindFilesResultListTest, TheMenuOffersWhatTheSelectionAllows) {
    list->AddEntries({File(u"a.log"), File(u"b.log"), Folder(u"old")});
    struct Case {
        const char* name;
        std::initializer_list<int64_t> selection;
        int64_t clicked;
        std::vector<std::u16string> items;
    };
    // Open, Edit and Delete need a selection made of files only, and the location needs a single
    // entry. Separators left without items on both sides vanish too, so the menu for a folder
    // starts with the location. Row 2 is the folder.
    const Case cases[] = {
        {"one file: everything",
         {0},
         0,
         {u"Open", u"Edit", u"", u"Open file location", u"File path to clipboard", u"", u"Delete..."}},
        {"two files: no location",
         {0, 1},
         1,
         {u"Open", u"Edit", u"", u"File path to clipboard", u"", u"Delete..."}},
        {"a folder alone", {2}, 2, {u"Open file location", u"File path to clipboard"}},
        {"a folder among files", {0, 2}, 0, {u"File path to clipboard"}},
        {"a click outside the selection selects the row alone",
         {0, 1},
         2,
         {u"Open file location", u"File path to clipboard"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the count below shows that one click opens exactly one menu.
        menus.clear();
        Select(c.selection);
        EXPECT_FALSE(Send(Kind::RightUp, c.clicked)) << "dismissed";
        ASSERT_EQ(menus.size(), 1u);
        EXPECT_EQ(menus[0], c.items);
    }
}

TEST_F(FindFilesResultListTest, CommandsHandOverEachSelectedPathAsItIs) {
    // The blank and the quotes would show up at once if a path were quoted, escaped or split on
    // its way to a service.
    list->AddEntries({File(u"with blank.log", 1, 1ull << 40, u"/tmp/\"quoted\" dir"), File(u"b.log")});
    struct Case {
        uint32_t command;
        std::vector<std::u16string> calls;
    };
    // Open leaves no call here, because the menu command goes to the main frame and not to the
    // desktop services.
    const Case cases[] = {
        {R::kCommandOpen, {}},
        {R::kCommandEdit, {u"edit /tmp/\"quoted\" dir/with blank.log", u"edit /logs/b.log"}},
        {R::kCommandOpenLocation, {u"show /tmp/\"quoted\" dir/with blank.log"}},
    };
    for (const Case& c : cases) {
        calls.clear();
        choice = c.command;
        // The menu offers the location for a single entry only, so that case selects one row.
        Select(c.command == R::kCommandOpenLocation ? std::initializer_list<int64_t>{0}
                                                    : std::initializer_list<int64_t>{0, 1});
        EXPECT_TRUE(Send(Kind::RightUp, 0));
        EXPECT_EQ(calls, c.calls) << c.command;
    }
    // A double click opens every selected entry with its program.
    calls.clear();
    Select({0, 1});
    // Unlike the menu command, a double click goes through openDocument, and it takes the whole
    // selection, not just the clicked row.
    EXPECT_TRUE(Send(Kind::DoubleClick, 1));
    EXPECT_EQ(calls,
              (std::vector<std::u16string>{u"open /tmp/\"quoted\" dir/with blank.log", u"open /logs/b.log"}));
}

TEST_F(FindFilesResultListTest, OpenSendsEachPathToTheMainFrame) {
    struct Frame : plat::Window {
        bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam, plat::LParam lParam,
                                  plat::LResult& r, uint32_t) override {
            // The message is known by its registered name; anything else is returned as unhandled.
            if (msg != plat::RegisterWindowMessage(u"CMeinFrame::openFile")) return false;
            // The text is copied at once, since the pointer need not be valid after the message.
            opened.emplace_back(plat::UnpackPointer<const char16_t>(lParam));
            r = 0;
            return true;
        }
        std::vector<std::u16string> opened;
    } frame;
    ASSERT_TRUE(frame.Create(Host(), {0, 0, 10, 10}, u"", plat::WS_CHILD));
    list->SetMainFrame(frame.GetHwnd());
    list->AddEntries({File(u"a.log"), File(u"b.log")});
    choice = R::kCommandOpen;
    Select({0, 1});
    EXPECT_TRUE(Send(Kind::RightUp, 1));
    // One message for each path, in row order, rather than one message with a list.
    EXPECT_EQ(frame.opened, (std::vector<std::u16string>{u"/logs/a.log", u"/logs/b.log"}));
}

TEST_F(FindFilesResultListTest, DeleteAsksForAllAndKeepsTheRowsWhoseRemovalFailed) {
    list->AddEntries({File(u"a.log"), File(u"locked.log"), File(u"c.log"), File(u"d.log")});
    choice = R::kCommandDelete;
    // The first round answers No. The click counts as handled, but nothing is removed and the
    // selection stays, so the second click asks about the same three files again.
    answer = plat::IDNO;
    Select({0, 1, 2});
    EXPECT_TRUE(Send(Kind::RightUp, 0));
    EXPECT_TRUE(calls.empty()) << "No removes nothing";
    answer = plat::IDYES;
    EXPECT_TRUE(Send(Kind::RightUp, 0));
    // Two equal texts, one for each round: a single question covers all the files.
    EXPECT_EQ(questions,
              std::vector<std::u16string>(2, u"Are you sure that you want delete 3 files?|Delete files?"));
    // The second button is the default, so pressing Enter without reading means No.
    EXPECT_EQ(questionTypes.back(), plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2);
    // Of the three selected files only locked.log stays, because its removal failed; d.log was
    // never selected.
    EXPECT_EQ(Names(), (std::vector<std::string>{"locked.log", "d.log"}));
    // The full set shrinks along with the rows, otherwise a later sort could bring deleted entries
    // back.
    EXPECT_EQ(list->AllEntries().size(), 2u);
    EXPECT_EQ(list->Layout().lineCount, 2);
    EXPECT_TRUE(list->GetSelectedLines().empty());
    // One file: no plural.
    Select({1});
    EXPECT_TRUE(Send(Kind::RightUp, 1));
    EXPECT_EQ(questions.back(), u"Are you sure that you want delete 1 file?|Delete files?");
}

TEST_F(FindFilesResultListTest, PathsGoToTheClipboardByLinesAndCtrlDoublesTheBackslashes) {
    list->AddEntries({File(u"a\\b.log", 1, 1ull << 40, u"c:\\x"), File(u"n.log", 1, 1ull << 40, u"/y")});
    choice = R::kCommandCopyPath;
    Select({0, 1});
    // The first copy is made without Ctrl and the second with it, over the same two rows.
    EXPECT_TRUE(Send(Kind::RightUp, 0));
    plat::SetKeyDown(plat::VK_CONTROL, true);
    EXPECT_TRUE(Send(Kind::RightUp, 0));
    // The key state is shared, so it is released before anything else can read it.
    plat::SetKeyDown(plat::VK_CONTROL, false);
    // A line feed stands between the paths and none after the last. With Ctrl each backslash
    // becomes two, so "c:\x/a\b.log" turns into "c:\\x/a\\b.log", while slashes stay single.
    EXPECT_EQ(clipboard.texts,
              (std::vector<std::u16string>{u"c:\\x/a\\b.log\n/y/n.log", u"c:\\\\x/a\\\\b.log\n/y/n.log"}));
}

TEST_F(FindFilesResultListTest, DeleteAndEnterKeysDoNothing) {
    list->AddEntries({File(u"a.log"), File(u"b.log")});
    Select({0});
    for (const int32_t key : {int32_t(plat::VK_DELETE), int32_t(plat::VK_RETURN)}) {
        // False means the list leaves the key unhandled. Deleting and opening work through the
        // menu or a double click, so a stray key cannot start them.
        EXPECT_FALSE(Send(Kind::KeyDown, 0, 0, key));
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.log", "b.log"}));
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(menus.empty());
    // A selects every row, Down moves the current row.
    EXPECT_TRUE(Send(Kind::KeyDown, 0, 0, 'A'));
    EXPECT_EQ(list->GetSelectedLines(), (std::vector<int64_t>{0, 1}));
    Select({0});
    EXPECT_TRUE(Send(Kind::KeyDown, 0, 0, int32_t(plat::VK_DOWN)));
    EXPECT_EQ(list->GetSelectedLines(), std::vector<int64_t>{1});
}

TEST_F(FindFilesResultListTest, CellsShowTheEntry) {
    // The sizes and times sit on either side of the rules for display: 3u << 20 is 3 * 1024 * 1024
    // bytes and shows as 3.0 MB, while 100 is below 1024 and is given in bytes.
    list->AddEntries({File(u"big.log", 3u << 20, 0), File(u"small", 100, 5)});
    EXPECT_EQ(Cell(0, R::kColumnName), u"big.log");
    EXPECT_EQ(Cell(0, R::kColumnExt), u".log");
    EXPECT_EQ(Cell(0, R::kColumnSize), u"3.0 MB");
    // Despite its name this column shows the full path, file name included.
    EXPECT_EQ(Cell(0, R::kColumnFolder), u"/logs/big.log");
    EXPECT_EQ(Cell(1, R::kColumnSize), u"100 bytes");
    EXPECT_EQ(Cell(1, R::kColumnExt), u"");
    EXPECT_FALSE(Cell(0, R::kColumnDate).empty()) << "a time of 0 is a date";
    EXPECT_EQ(Cell(1, R::kColumnDate), u"") << "below 2^32 and not 0";
    TreeListCellInfo cell;
    // Two entries make rows 0 and 1, so row 2 is just past the end and is refused.
    EXPECT_FALSE(list->GetCellInfo(2, 0, R::kColumnName, cell));
}

}  // namespace
}  // namespace vuna::test
