/*
 * Tests the settings list through the events and calls that its tree control and dialog would
 * make, with no mouse or keyboard input. The fixture sets up a fresh configuration and a list for
 * each test; helpers find rows by setting id, and Begin and End play the start and end of an
 * in-place edit. Results are read back from three places: the cell text, the configuration object,
 * and the log of the recording host, which keeps the order of calls. Rows have a line only while
 * they are shown, so tests expand pages and rebuild the lines before asking for one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "TestHarness.h"
#include "WindowRecorder.h"
#include "config/AppConfigRoot.h"
#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/CSettingsList.h"
#include "dialogs/SettingsListHost.h"
#include "dialogs/SettingsListCommands.h"
#include "engine/VirtualLineFile.h"
#include "orvik/TextConvert.h"
#include "platform/controls/ColorDialog.h"
#include "platform/core/Keys.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/shell/DesktopIntegration.h"
#include "platform/windows/MessageQueue.h"
#include "testsupport/RecordingView.h"
#include "toolkit/TitleTip.h"

namespace vuna {
namespace {

// Records what the list asks of the program, in order.
class RecordingHost : public SettingsListHost {
public:
    // A null pattern is logged as "<end>" and an empty one as "test ", so a test can tell the end
    // of a live test from a test with empty text.
    void BroadcastTimePatternTest(const char16_t* pattern) override {
        calls.push_back("test " + (pattern ? Orvik::toUtf8(pattern) : std::string("<end>")));
    }
    // Flags and timing go into one string, so flags 2 with now set reads "update 2 now" and a
    // single comparison checks both.
    void UpdateAllViews(uint32_t flags, bool now) override {
        calls.push_back("update " + std::to_string(flags) + (now ? " now" : " later"));
    }
    // Returns the handles a test has put into views; the list is empty unless the test fills it.
    std::vector<plat::Hwnd> ViewListWindows() override { return views; }
    std::vector<std::u16string> GetMacroNames(bool) override { return {u"a.vbs"}; }
    std::vector<std::u16string> FormatterNames() override { return {}; }
    bool IsPortable() override { return false; }
    void RegisterFileTypes(std::u16string_view e, bool r) override {
        calls.push_back("register " + std::to_string(r) + " " + Orvik::toUtf8(e));
    }
    void UpdateOpenWithLists(std::u16string_view o, std::u16string_view n) override {
        calls.push_back("open-with " + Orvik::toUtf8(o) + " -> " + Orvik::toUtf8(n));
    }
    void SetNetworkDrives(std::u16string_view f) override { calls.push_back("drives " + Orvik::toUtf8(f)); }
    void SetTempFolder(std::u16string_view f) override { calls.push_back("temp " + Orvik::toUtf8(f)); }
    void SetFilterSourceLimit(int64_t lines) override { calls.push_back("limit " + std::to_string(lines)); }
    void ApplyColorScheme(CIVunaColoring, bool dark) override {
        calls.push_back(dark ? "scheme dark" : "scheme light");
    }
    bool RegisterConfigClient(std::u16string_view, int32_t&, std::u16string&, std::string&) override {
        return false;
    }
    bool UnregisterConfigClient(std::u16string_view, std::string&) override { return false; }
    std::u16string SharedCodeFilePath() override { return {}; }
    void ShowFileInExplorer(std::u16string_view) override {}

    std::vector<std::string> calls;
    std::vector<plat::Hwnd> views;
};

// The list with its in-place edit in reach of the tests.
class TestList : public CSettingsList {
public:
    using CSettingsList::m_edit;
};

// Holds one configuration, host and list per test. The list's window is a child of the harness
// window Host(), and a test calls Make itself, after it has filled the configuration that the rows
// are to show.
class SettingsListTest : public plat::test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        root = CIAppConfig(GetConfigFactory()->CreateConfigObject(AppConfig::kTypeId), false);
        ASSERT_TRUE(root.get());
        config::SetAppConfigRoot(root.get());
        CreateTitleTip(Host());
        // Marks the once-per-process reading of the desktop's extensions as done, so that lists in
        // these tests show what the configuration holds and not what the machine has registered.
        // The last test turns the mark off to test that reading.
        CSettingsList::SetOpenWithRefreshed(true);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the tip goes while the host window still exists, and the root
        // pointer is cleared before the member root is released.
        DestroyTitleTip();
        config::SetAppConfigRoot(nullptr);
        ActiveWindowTest::TearDown();
    }
    // Create comes first because Initialize works on an existing window. Without a file the list
    // has no active view. A failed ASSERT here leaves just this helper, not the calling test.
    void Make(TestList& target, const VirtualLineFile* file = nullptr) {
        ASSERT_TRUE(target.Create(Host(), {0, 0, 320, 200}));
        target.Initialize(root, file, &host);
    }
    void AddAccount(const char16_t* name) {
        CIAccountSettings account(root.get()->AddNewAccountSetting(), false);
        account.setName(name);
    }
    // Searches the whole tree, so it also finds rows under collapsed pages. The result is null
    // when there are fewer than nth + 1 matches.
    SettingsItemPtr Item(SettingId id, size_t nth = 0) {
        std::vector<SettingsItemPtr> found;
        Collect(list.items, id, found);
        return nth < found.size() ? found[nth] : nullptr;
    }
    static void Collect(const std::vector<SettingsItemPtr>& items, SettingId id,
                        std::vector<SettingsItemPtr>& out) {
        // A row is added before its children, so nth counts in the order in which the rows would
        // be shown.
        for (const SettingsItemPtr& item : items) {
            if (item->id == id) out.push_back(item);
            Collect(item->children, id, out);
        }
    }
    // Sets the flag and rebuilds the lines without restoring any saved expansion. Lines read
    // before this call can be out of date, because rows below the page move down.
    void Expand(const SettingsItemPtr& item) {
        ASSERT_TRUE(item);
        item->expanded = true;
        list.RebuildLines(false, false);
    }
    // Looks at shown rows only, unlike Item, and gives -1 for one that is hidden or absent. seen
    // grows just on a matching id, so nth 1 is the second match however many other rows lie
    // between.
    int64_t Line(SettingId id, size_t nth = 0) {
        size_t seen = 0;
        for (size_t k = 0; k < list.lines.size(); ++k)
            if (list.lines[k]->id == id && seen++ == nth) return int64_t(k);
        return -1;
    }
    TreeListCellInfo Cell(int64_t line, int32_t column) {
        TreeListCellInfo cell;
        // The list reports false for a line outside its range, which fails the test here, so Cell
        // is meant for existing lines.
        EXPECT_TRUE(list.GetCellInfo(line, column, column, cell));
        return cell;
    }
    std::u16string Text(int64_t line, int32_t column) {
        const TreeListCellInfo cell = Cell(line, column);
        // Replaces a null text with an empty string and copies the characters, so the result does
        // not depend on the cell afterwards.
        return cell.text ? cell.text : u"";
    }
    // Sends what the control sends when an edit is asked for; column 1, the value, is the default.
    void Begin(int64_t line, int32_t column = 1) {
        TreeListEvent event(TreeListEventKind::EditRequest);
        event.line = line;
        event.column = column;
        list.DispatchEvent(event);
    }
    // Reports a finished edit without needing an open editor. The tab flags say whether the edit
    // ended with Tab or Shift+Tab, which makes the list go on to another cell.
    void End(int64_t line, int32_t column, const char16_t* text, bool tab = false, bool backTab = false) {
        TreeListEvent event(TreeListEventKind::EditEnded);
        event.line = line;
        event.column = column;
        event.text = text;
        event.tabForward = tab;
        event.tabBackward = backTab;
        list.DispatchEvent(event);
    }
    bool TipShown() {
        CTitleTip* tip = GetTitleTip();
        return tip && tip->IsWindow() && plat::IsWindowVisible(tip->GetHwnd());
    }

    // The order matters: members are destroyed from the last to the first, so the list goes before
    // the host and the configuration it refers to.
    CIAppConfig root;
    RecordingHost host;
    TestList list;
};

TEST_F(SettingsListTest, RebuildKeepsTheExpansionOfShownRowsByIndexPath) {
    for (const char16_t* name : {u"a", u"b", u"c"}) AddAccount(name);
    Make(list);
    ASSERT_EQ(list.items.size(), 13u);
    for (size_t i = 0; i < list.items.size(); ++i) EXPECT_EQ(list.items[i]->index, int32_t(i));
    // The line equal to the number of lines is the first one outside the list, so this checks the
    // upper bound exactly.
    TreeListCellInfo beyond;
    EXPECT_FALSE(list.GetCellInfo(int64_t(list.lines.size()), 0, 0, beyond));

    // Opens the accounts page and then its second account, which makes the index paths {11} and
    // {11, 1}. Account "a" stays closed, so the check below can tell the two apart.
    Expand(Item(eSetting_Accounts));
    Expand(Item(eSetting_Account, 1));
    // Expanded under a page that is then collapsed: not shown, so not kept.
    const SettingsItemPtr shared = list.items[12];
    Expand(shared);
    Expand(shared->children[1]);
    const int32_t masterLine = shared->children[1]->line;
    shared->expanded = false;
    list.RebuildLines(false, false);
    // A hidden row keeps the line of its last appearance.
    EXPECT_EQ(shared->children[1]->line, masterLine);

    // From here on rows are fetched again from list.items instead of through shared, since this
    // rebuild may replace the row objects.
    list.RebuildLines(true, true);
    EXPECT_TRUE(Item(eSetting_Accounts)->expanded);
    EXPECT_FALSE(Item(eSetting_Account, 0)->expanded);
    EXPECT_TRUE(Item(eSetting_Account, 1)->expanded);
    EXPECT_FALSE(list.items[12]->expanded);
    EXPECT_FALSE(list.items[12]->children[1]->expanded);
    EXPECT_EQ(Text(Line(eSetting_Account, 1), 0), u"b");

    // Column 2 keeps the defaults.
    TreeListCellInfo defaults;
    // The text is filled in beforehand, so that finding "x" again proves that the call left it
    // alone.
    defaults.text = u"x";
    EXPECT_TRUE(list.GetCellInfo(0, 2, 2, defaults));
    EXPECT_EQ(std::u16string(defaults.text), u"x");
    EXPECT_EQ(defaults.kind, eCellKind_Text);
}

TEST_F(SettingsListTest, RestoringStopsAtTheFirstPathThatNoLongerFits) {
    AddAccount(u"only");
    Make(list);
    // Accounts (11) has two children: path {11, 5} fails below the page, {12} is never applied.
    list.expansionPaths = {{2}, {11, 5}, {12}};
    // The page at 2 opens, then page 11 opens before its child 5 turns out to be absent, since the
    // account and the add row are just children 0 and 1. That failure ends the restoring, so page
    // 12 stays closed although its path is valid.
    list.RebuildLines(true, false);
    EXPECT_TRUE(list.items[2]->expanded);
    EXPECT_TRUE(list.items[11]->expanded);
    EXPECT_FALSE(list.items[12]->expanded);
    // The paths are used up by one rebuild, so a later one cannot apply them again.
    EXPECT_TRUE(list.expansionPaths.empty());

    // AddChild fills in the child's place: under a parent of level 2 the fourth child gets index
    // 3, level 3 and a pointer to the parent.
    SettingsItem parent(u"p", eSetting_Page);
    parent.level = 2;
    for (int i = 0; i < 4; ++i) parent.AddChild(std::make_shared<SettingsItem>(u"c", eSetting_Account));
    EXPECT_EQ(parent.children[3]->index, 3);
    EXPECT_EQ(parent.children[3]->level, 3);
    EXPECT_EQ(parent.children[3]->parent, &parent);
}

TEST_F(SettingsListTest, PatternRowsMarkTheActiveViewsPatternOnly) {
    for (const char16_t* p : {u"hh:mm", u"YYYY-MM-DD hh:mm:ss.lll", u"hh:mm:ss.lll"})
        root.addDateTimePattern(p, true);
    // A real file with two stamped lines is opened, so that the active pattern comes from the
    // file's own detection. The assertion on it guards the rest: with another pattern chosen, the
    // checks of the mark would mean nothing.
    const std::string path = testing::TempDir() + "/settings_list_pattern.log";
    std::ofstream(path) << "2024-01-15 10:20:30.123 a\n2024-01-15 10:20:31.000 b\n";
    VirtualLineFile file(false, path, 4096, -1, true, false);
    RecordingView view;
    file.Open(&view, false, {u"hh:mm", u"YYYY-MM-DD hh:mm:ss.lll", u"*hh:mm:ss"}, false, true);
    ASSERT_EQ(file.GetTimePattern(), u"YYYY-MM-DD hh:mm:ss.lll");

    Make(list, &file);
    Expand(Item(eSetting_DateTimePatterns));
    // Pattern 0 and pattern 2 both occur inside the active one, yet neither is marked: the whole
    // pattern has to match, not a part of it.
    EXPECT_EQ(Text(Line(eSetting_DateTimePattern, 0), 0), u"");
    EXPECT_EQ(Text(Line(eSetting_DateTimePattern, 1), 0), u"(*active)");
    EXPECT_EQ(Text(Line(eSetting_DateTimePattern, 1), 1), u"YYYY-MM-DD hh:mm:ss.lll");
    EXPECT_EQ(Text(Line(eSetting_DateTimePattern, 2), 0), u"");

    TestList noView;
    Make(noView);
    // Opens each page, so the loop below reaches the pattern rows too and not just the page
    // headings.
    for (const SettingsItemPtr& item : noView.items) item->expanded = true;
    noView.RebuildLines(false, false);
    for (size_t k = 0; k < noView.lines.size(); ++k) {
        TreeListCellInfo cell;
        noView.GetCellInfo(int64_t(k), 0, 0, cell);
        EXPECT_NE(std::u16string(cell.text), u"(*active)");
    }
    plat::DestroyWindow(noView.GetHwnd());
    // The file goes before the list: the list must not ask it again.
    list.lineFile = nullptr;
    file.Close();
}

TEST_F(SettingsListTest, AddingAnAccountSelectsAndOpensItsRowAboveTheAddRow) {
    AddAccount(u"first");
    Make(list);
    Expand(Item(eSetting_Accounts));
    list.AddAccount({}, u"");
    ASSERT_EQ(root.getAccountSettingCount(), 2u);
    const SettingsItemPtr page = Item(eSetting_Accounts);
    // Two accounts and the add row make three children, and the new account goes before the add
    // row, at index 1.
    ASSERT_EQ(page->children.size(), 3u);
    EXPECT_EQ(page->children[2]->id, eSetting_NewAccount);
    const SettingsItemPtr added = page->children[1];
    EXPECT_EQ(added->id, eSetting_Account);
    EXPECT_TRUE(added->expanded);
    EXPECT_EQ(list.GetSelectedLines(), std::vector<int64_t>{added->line});
    EXPECT_EQ(Text(added->line, 0), u"");
    // The opened account takes its own line and two more for its child rows, so the add row
    // follows three lines after it.
    EXPECT_EQ(list.lines[size_t(added->line) + 3]->id, eSetting_NewAccount);

    // Without a Master ID the user menu stays as it is.
    const size_t lines = list.lines.size();
    // No Master ID has been set in this test. Both the shown lines and the stored menu are
    // checked, so an entry added to just one of them would be noticed.
    list.AddUserMenuEntry({}, u"entry");
    EXPECT_EQ(list.lines.size(), lines);
    const CISharedConfig shared(root.get()->GetSharedConfig(), false);
    EXPECT_EQ(CIMenu(shared.get()->GetMenu(), false).get()->GetEntryCount(), 0u);
}

TEST_F(SettingsListTest, NewSlaveIdsAreFreshKeysOfTwoGuids) {
    // A key is two GUIDs of 32 hexadecimal digits written together without separators, 64
    // characters in all. Lower-case letters are refused.
    const auto isKey = [](const std::u16string& id) {
        return id.size() == 64 && std::all_of(id.begin(), id.end(), [](char16_t c) {
                   return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
               });
    };
    CISharedConfig shared(root.get()->GetSharedConfig(), false);
    shared.setRemoteId(u"M1");
    Make(list);
    for (const SettingsItemPtr& page : list.items) page->expanded = true;
    list.RebuildLines(false, false);
    // Before anything is selected the setting id is -1 while the item index is 0, so the index
    // alone cannot tell that nothing has the focus.
    EXPECT_EQ(list.GetFocusedSettingId(), -1);
    EXPECT_EQ(list.GetFocusedItemIndex(), 0);
    const int64_t slave = Line(eSetting_EncryptionId);
    ASSERT_GE(slave, 0);
    list.SelectLine(slave, 0, false, false);
    EXPECT_EQ(list.GetFocusedSettingId(), int32_t(eSetting_EncryptionId));

    std::vector<std::u16string> ids;
    for (int i = 0; i < 3; ++i) {
        RunSettingsListCommand(list, ID_CREATE_SLAVE_ID);
        // Stored as a string of its own, because the next command replaces the value in the
        // configuration.
        ids.emplace_back(shared.getEncryptionID());
        EXPECT_TRUE(isKey(ids.back())) << Orvik::toUtf8(ids.back());
    }
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
    // Each half is a GUID of its own: the halves differ too.
    EXPECT_NE(ids[0].substr(0, 32), ids[0].substr(32));
}

TEST_F(SettingsListTest, RowsOfVanishedEntriesAndLinesOutsideTheListChangeNothing) {
    AddAccount(u"gone");
    root.addDateTimePattern(u"hh:mm", true);
    Make(list);
    for (const SettingsItemPtr& item : list.items) item->expanded = true;
    Expand(Item(eSetting_Account));
    // The lines are read before the entries are cleared. No rebuild follows the clearing, so the
    // rows are still shown but refer to entries that no longer exist.
    const int64_t account = Line(eSetting_Account);
    const int64_t user = Line(eSetting_AccountUser);
    const int64_t pattern = Line(eSetting_DateTimePattern);
    root.get()->ClearAccountSetting();
    root.clearDateTimePattern();
    for (const int64_t line : {account, user, pattern}) {
        EXPECT_EQ(Text(line, 0), u"");
        EXPECT_EQ(Text(line, 1), u"");
        // Both ends of an edit are tried on each stale row. The counts below then show that "new"
        // neither brought an entry back nor added one.
        Begin(line);
        End(line, 1, u"new");
    }
    EXPECT_EQ(root.getAccountSettingCount(), 0u);
    EXPECT_EQ(root.getDateTimePatternCount(), 0u);

    const int tab = root.getAppearance().getTabSize();
    // Covers the line before the first, the one just after the last and 2 to the power of 40. Cut
    // to 32 bits, that last number would become 0, an existing line, so it also shows that the
    // full width is compared.
    for (const int64_t line : {int64_t(-1), int64_t(list.lines.size()), int64_t(1) << 40}) {
        // Tab is set as well, so that moving on from a line that does not exist is covered too.
        End(line, 1, u"3", true);
        EXPECT_FALSE(TipShown());
    }
    EXPECT_EQ(root.getAppearance().getTabSize(), tab);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(SettingsListTest, ProxyTypeOutsideTheTableShowsNothingAndUnknownNamesStoreNone) {
    // The wrapper refers to the settings inside root, so values the list stores can be read
    // through it without fetching it again.
    CIProxySettings proxy = root.getProxySettings();
    proxy.setType(7);
    Make(list);
    Expand(list.items[8]);
    const int64_t type = Line(eSetting_ProxyType);
    EXPECT_EQ(Text(type, 1), u"");
    // Names are matched with their case: "SOCKS4/5" is stored as 3, while "socks4/5" is unknown
    // and becomes 0.
    End(type, 1, u"SOCKS4/5");
    EXPECT_EQ(proxy.getType(), 3);
    End(type, 1, u"socks4/5");
    EXPECT_EQ(proxy.getType(), 0);
}

TEST_F(SettingsListTest, PatternApplyRunsInOrderAndReachesEveryViewList) {
    root.addDateTimePattern(u"hh:mm", true);
    // A child window that counts the messages it receives takes the place of a view's list.
    test::WindowRecorder view;
    ASSERT_TRUE(view.Create(Host(), {0, 0, 10, 10}, u"", plat::WS_CHILD));
    host.views = {view.GetHwnd()};
    Make(list);
    Expand(Item(eSetting_DateTimePatterns));
    const int64_t line = Line(eSetting_DateTimePattern);
    End(line, 1, u"hh:mm:ss");
    EXPECT_EQ(root.getDateTimePatternAt(0), std::u16string(u"hh:mm:ss"));
    // The live test has to end before the views are refreshed; comparing the whole log checks the
    // order and that no other call was made.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"test <end>", "update 2 now"}));
    // The message is registered by name, so its number is not fixed and has to be asked for in the
    // same way here.
    EXPECT_EQ(view.Count(plat::RegisterWindowMessage(u"Vuna::TimePatternTest")), 1u);

    // Typing in the pattern rows tests the text live; a cancelled edit ends the test.
    host.calls.clear();
    TreeListEvent typed(TreeListEventKind::EditChanged);
    typed.line = line;
    typed.text = u"hh";
    list.DispatchEvent(typed);
    TreeListEvent cancelled(TreeListEventKind::EditCancelled);
    // The cancelled edit is on the add row although the typing was on an existing pattern: either
    // kind of row ends the live test.
    cancelled.line = Line(eSetting_NewDateTimePattern);
    list.DispatchEvent(cancelled);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"test hh", "test <end>"}));

    // An empty add does nothing; a text is appended and the page stays open.
    host.calls.clear();
    End(Line(eSetting_NewDateTimePattern), 1, u"");
    EXPECT_EQ(root.getDateTimePatternCount(), 1u);
    End(Line(eSetting_NewDateTimePattern), 1, u"DD.MM.YYYY");
    ASSERT_EQ(root.getDateTimePatternCount(), 2u);
    EXPECT_EQ(root.getDateTimePatternAt(1), std::u16string(u"DD.MM.YYYY"));
    EXPECT_TRUE(Item(eSetting_DateTimePatterns)->expanded);
    // The log covers both calls of End above. "test " stands for an empty text that is not null,
    // in contrast to the "<end>" of a changed pattern.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"test ", "update 2 now"}));
}

TEST_F(SettingsListTest, AnUnclosedBracketInTheThreadPatternShowsTheTipUntilItCloses) {
    Make(list);
    Expand(list.items[7]);
    const int64_t line = Line(eSetting_ThreadSplitPattern);
    // The editor has to be open first, because the check that follows works on m_edit and changes
    // its keepOnFocusLoss.
    Begin(line);
    ASSERT_TRUE(list.m_edit.IsWindow());
    TreeListEvent typed(TreeListEventKind::EditChanged);
    typed.line = line;
    // The text is ^\[(\d+ with one group left open. The escaped square bracket is an ordinary
    // character and needs no partner, so adding the round one alone makes the tip go away.
    typed.text = u"^\\[(\\d+";
    list.CheckEditText(typed);
    EXPECT_TRUE(TipShown());
    EXPECT_FALSE(list.m_edit.keepOnFocusLoss);
    typed.text = u"^\\[(\\d+)";
    list.CheckEditText(typed);
    EXPECT_FALSE(TipShown());
}

TEST_F(SettingsListTest, TabAndShiftTabMoveToTheNextEditableCell) {
    AddAccount(u"acc");
    Make(list);
    Expand(list.items[2]);
    Expand(list.items[0]);
    Expand(Item(eSetting_Accounts));
    Expand(Item(eSetting_Account));
    // Each case names the cell where the edit ended, the direction, and the cell expected next. A
    // toColumn of -1 means that there is no further cell, in which case the id in to is not looked
    // at.
    struct Case {
        SettingId from;
        int32_t column;
        bool forward;
        SettingId to;
        int32_t toColumn;
    };
    // An account row has two editable cells, so Tab from column 0 stays on the row and Tab from
    // column 1 goes to the user below. After the password comes column 0 of the add row. Shift+Tab
    // from the font name finds nothing before it.
    const Case cases[] = {
        {eSetting_TabSize, 1, true, eSetting_IdleDelay, 1},
        {eSetting_FontName, 1, false, eSetting_Page, -1},
        {eSetting_IdleDelay, 1, false, eSetting_TabSize, 1},
        {eSetting_Account, 1, false, eSetting_Account, 0},
        {eSetting_Account, 0, true, eSetting_Account, 1},
        {eSetting_Account, 1, true, eSetting_AccountUser, 1},
        {eSetting_AccountPassword, 1, true, eSetting_NewAccount, 0},
    };
    for (const Case& c : cases) {
        TreeListEvent event(TreeListEventKind::EditEnded);
        event.line = Line(c.from);
        event.column = c.column;
        event.tabForward = c.forward;
        event.tabBackward = !c.forward;
        // Asks for the target directly, without storing a value or opening an editor, so the cases
        // do not affect one another.
        const auto [line, column] = list.NextEditableCell(event);
        if (c.toColumn < 0) {
            EXPECT_EQ(line, -1) << c.from;
            continue;
        }
        EXPECT_EQ(line, Line(c.to)) << c.from << " " << c.column;
        EXPECT_EQ(column, c.toColumn) << c.from << " " << c.column;
    }

    // The posted request opens the next editor with that row's value.
    End(Line(eSetting_TabSize), 1, u"4", true);
    plat::test::Drain();
    EXPECT_EQ(root.getAppearance().getTabSize(), 4);
    ASSERT_TRUE(list.m_edit.IsWindow());
    EXPECT_EQ(list.m_edit.row, Line(eSetting_IdleDelay));
    EXPECT_EQ(plat::GetWindowText(list.m_edit.GetHwnd()), u"5000");
}

TEST_F(SettingsListTest, ColourDialogWritesOnlyAConfirmedColourAndOffersTheRowsColoursFirst) {
    Make(list);
    Expand(list.items[9]);
    CIVunaColoring coloring = root.getAppearance().getColoring();
    // A colour unlike the default, so that the row's current colour can be recognised among those
    // offered.
    coloring.setStandardBg(0x112233);
    const int64_t line = Line(eSetting_StandardBg);
    plat::CustomColors offered{};
    // The hook takes the place of the dialog. It copies the custom colours it is given and returns
    // false, as if the user had cancelled.
    plat::ColorDialog::SetTestHook([&](plat::ColorRef&, plat::CustomColors& custom) {
        offered = custom;
        return false;
    });
    Begin(line);
    // Removed right after use, since the hook refers to the local variable offered and must not
    // outlive it.
    plat::ColorDialog::SetTestHook({});
    // After the cancelled dialog the stored colour is unchanged. White is in the first custom slot
    // and the row's own colour in the second.
    EXPECT_EQ(coloring.getStandardBg(), 0x112233);
    EXPECT_EQ(offered[0], plat::ColorRef(0xFFFFFF));
    EXPECT_EQ(offered[1], plat::ColorRef(0x112233));

    // Changes the colour and returns true, as a confirmed choice. Afterwards both the
    // configuration and the cell's swatch have to show 0x00AB00.
    plat::ColorDialog::SetTestHook([](plat::ColorRef& color, plat::CustomColors&) {
        color = 0x00AB00;
        return true;
    });
    Begin(line);
    plat::ColorDialog::SetTestHook({});
    EXPECT_EQ(coloring.getStandardBg(), 0x00AB00);
    EXPECT_EQ(Cell(line, 1).color, plat::ColorRef(0x00AB00));
}

TEST_F(SettingsListTest, EffectsBeyondTheConfigurationGoToTheHost) {
    // Set before the list is made, so that the host is told both the old extensions, "log", and
    // the new ones, "log txt".
    root.setOpenWithExtensions(u"log");
    Make(list);
    for (const SettingsItemPtr& item : list.items) item->expanded = true;
    list.RebuildLines(false, false);
    End(Line(eSetting_OpenWithExtensions), 1, u"log txt");
    End(Line(eSetting_MirrorDrives), 1, u"/mnt/a /mnt/b");
    // A negative count is raised to 0 before it is used: the host gets "limit 0" and the
    // configuration stores 0 as well.
    End(Line(eSetting_FilterLineCount), 1, u"-5");
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"open-with log -> log txt", "drives /mnt/a /mnt/b", "limit 0"}));
    EXPECT_EQ(root.getOpenWithExtensions(), std::u16string(u"log txt"));
    EXPECT_EQ(root.getFilterLineCount(), 0);
}

// The events the list answers itself: F2, double clicks, the expander, Insert on an account row.
TEST_F(SettingsListTest, EventsBeginEditsExpandRowsAndAddAccounts) {
    AddAccount(u"acc");
    CISharedConfig(root.get()->GetSharedConfig(), false).setRemoteId(u"M1");
    Make(list);
    EXPECT_TRUE(list.sharedConfigActive);
    // Key events are sent with line and column -1, because the list acts on its selection for
    // them; mouse events carry the cell that was hit.
    auto send = [&](TreeListEventKind kind, int64_t line, int32_t column, int32_t value = 0) {
        TreeListEvent event(kind);
        event.line = line;
        event.column = column;
        event.value = value;
        return list.DispatchEvent(event);
    };

    // A double click in column 0 of a page opens it; the expander closes it again.
    send(TreeListEventKind::DoubleClick, 0, 0);
    EXPECT_TRUE(list.items[0]->expanded);
    send(TreeListEventKind::ExpanderClick, 0, 0);
    EXPECT_FALSE(list.items[0]->expanded);

    // F2 edits the first selected line; a double click on a row without children edits it too.
    Expand(list.items[0]);
    list.SelectLine(Line(eSetting_TabSize), 0, false, false);
    // The event names no line, so the row in the editor shows that the selection was used. The
    // text "8" is the tab size of a fresh configuration.
    send(TreeListEventKind::KeyDown, -1, -1, plat::VK_F2);
    ASSERT_TRUE(list.m_edit.IsWindow());
    EXPECT_EQ(list.m_edit.row, Line(eSetting_TabSize));
    EXPECT_EQ(plat::GetWindowText(list.m_edit.GetHwnd()), u"8");
    // Closes the editor before the next step, so that the IsWindow check there cannot be met by
    // this one.
    plat::SendMessage(list.m_edit.GetHwnd(), plat::WM_CLOSE);
    send(TreeListEventKind::DoubleClick, Line(eSetting_FontSize), 0);
    ASSERT_TRUE(list.m_edit.IsWindow());
    EXPECT_EQ(list.m_edit.row, Line(eSetting_FontSize));
    plat::SendMessage(list.m_edit.GetHwnd(), plat::WM_CLOSE);

    // "Master ID" sits under a heading with children of its own: a double click edits it all the same.
    Expand(list.items[12]);
    Expand(list.items[12]->children[1]);
    send(TreeListEventKind::DoubleClick, Line(eSetting_RemoteId), 0);
    ASSERT_TRUE(list.m_edit.IsWindow());
    EXPECT_EQ(plat::GetWindowText(list.m_edit.GetHwnd()), u"M1");
    plat::SendMessage(list.m_edit.GetHwnd(), plat::WM_CLOSE);

    // Insert over an account row adds an empty account, selected above the add row.
    Expand(Item(eSetting_Accounts));
    // The earlier selection has to go first: the key works on the first selected line, which could
    // otherwise be a row further up.
    list.ClearSelection(false);
    list.SelectLine(Line(eSetting_Account), 0, false, false);
    send(TreeListEventKind::KeyDown, -1, -1, plat::VK_INSERT);
    EXPECT_EQ(root.getAccountSettingCount(), 2u);
    // The new account is the second account row, and it is the sole selected line.
    EXPECT_EQ(list.GetSelectedLines(), std::vector<int64_t>{Line(eSetting_Account, 1)});

    // Insert over the user menu adds an entry while a Master ID is set.
    list.ClearSelection(false);
    list.SelectLine(Line(eSetting_UserMenu), 0, false, false);
    send(TreeListEventKind::KeyDown, -1, -1, plat::VK_INSERT);
    const CISharedConfig shared(root.get()->GetSharedConfig(), false);
    EXPECT_EQ(CIMenu(shared.get()->GetMenu(), false).get()->GetEntryCount(), 1u);
    // The entry has a shown line as well, so the user menu was rebuilt and opened, not just
    // stored.
    EXPECT_GE(Line(eSetting_UserMenuEntry), 0);
}

// The desktop is asked once per process, whichever list asks first.
TEST_F(SettingsListTest, OpenWithExtensionsAreReadOncePerProcessWithoutDots) {
    // One extension is registered with a dot and one without, so the expected "log txt" shows that
    // the dot is removed.
    ASSERT_TRUE(plat::DesktopIntegration::UpdateOpenWithRegistration(u"", u"log .txt"));
    // Makes this process count as not having asked the desktop yet; the next list that is made
    // does so and sets the mark again.
    CSettingsList::SetOpenWithRefreshed(false);
    Make(list);
    for (const SettingsItemPtr& item : list.items) item->expanded = true;
    list.RebuildLines(false, false);
    EXPECT_EQ(Text(Line(eSetting_OpenWithExtensions), 1), u"log txt");
    EXPECT_TRUE(CSettingsList::OpenWithRefreshed());

    // The desktop now says "csv" and the configuration "kept". A second list that asked the
    // desktop again would show "csv", so "kept" proves that it did not.
    ASSERT_TRUE(plat::DesktopIntegration::UpdateOpenWithRegistration(u"log txt", u"csv"));
    root.setOpenWithExtensions(u"kept");
    TestList second;
    Make(second);
    for (const SettingsItemPtr& item : second.items) item->expanded = true;
    second.RebuildLines(false, false);
    // Searches by hand because the helper Line looks at the fixture's own list, not at this second
    // one.
    for (size_t k = 0; k < second.lines.size(); ++k) {
        if (second.lines[k]->id != eSetting_OpenWithExtensions) continue;
        TreeListCellInfo cell;
        second.GetCellInfo(int64_t(k), 1, 1, cell);
        EXPECT_EQ(std::u16string(cell.text), u"kept");
    }
    plat::DestroyWindow(second.GetHwnd());
    // The registration lies outside the test's configuration, so it is emptied here to keep it
    // from reaching later tests.
    plat::DesktopIntegration::UpdateOpenWithRegistration(u"csv", u"");
}

}  // namespace
}  // namespace vuna
