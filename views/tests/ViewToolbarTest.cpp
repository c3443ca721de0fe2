/*
 * Drives a log view together with a tool bar and checks what the bar shows, what a click changes
 * and what reaches the main frame. The fixture plays both host and dialogs: its overrides record
 * what they are asked and return a prepared answer, so no test waits for a user. A test opens a
 * file, waits for its index, attaches the bar and builds it. Clicks then go as records to the
 * view's window, and a list is finished by a second record with the chosen row. Later fixtures
 * press a file view's own bar with mouse messages and join files on disk.
 */
#include <optional>
#include <string>
#include <vector>

#include "ViewFixture.h"
#include "engine/VirtualLineFile.h"
#include "orvik/FileSystem.h"
#include "platform/core/Keys.h"
#include "toolkit/ToolbarClickInfo.h"
#include "toolkit/UserToolbar.h"
#include "views/CFileView.h"

namespace vuna::test {
namespace {

// The main frame for the tool bar: the registered messages as the recording frame keeps them,
// the commands it receives and the path of every "CMeinFrame::openFile".
class CommandFrame : public RecordingFrame {
public:
    // Holds the commands in order of arrival. No test clears it, so an expectation covers all
    // commands since the test began.
    std::vector<plat::WParam> commands;
    std::vector<std::pair<plat::WParam, std::u16string>> opened;

    // Commands end here, with result 0. The open-file message is only noted and then goes on to
    // the base class, which decides the result the sender sees.
    bool ProcessWindowMessage(plat::Hwnd hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override {
        if (msg == plat::WM_COMMAND) {
            commands.push_back(wParam);
            result = 0;
            return true;
        }
        // The path is copied into a string of its own, so the record does not depend on the
        // sender's buffer. A message without a path is not recorded.
        if (msg == OpenFileMessageId() && lParam) {
            opened.emplace_back(wParam, plat::UnpackPointer<const char16_t>(lParam));
        }
        return RecordingFrame::ProcessWindowMessage(hwnd, msg, wParam, lParam, result, mapId);
    }
};

// Each test gets a new fixture object, so the recordings below start empty and the answers start
// as "dismissed" or "cancelled".
class ViewToolbarTest : public ViewFixture {
protected:
    // The base comes first because the bar needs the window of its frame as parent. The command
    // frame is a popup without a parent, so TearDown has to destroy it itself.
    void SetUp() override {
        ViewFixture::SetUp();
        ASSERT_TRUE(m_commandFrame.Create({}, {0, 0, 100, 100}, u"command frame", plat::WS_POPUP));
        ASSERT_TRUE(bar.Create(frame.GetHwnd(), {0, 0, 900, 30}));
    }
    // The bar is detached while the view still exists. The keys are released here because a failed
    // ASSERT can leave a test with Ctrl or Shift held, which would change the clicks of the next
    // one. The command frame goes last, so MainWindow() stays valid while the base cleans up.
    void TearDown() override {
        if (view) view->SetToolbar(nullptr);
        plat::SetKeyDown(plat::VK_CONTROL, false);
        plat::SetKeyDown(plat::VK_SHIFT, false);
        ViewFixture::TearDown();
        plat::DestroyWindow(m_commandFrame.GetHwnd());
    }
    // Routes what the view sends to the main frame into the recording window.
    plat::Hwnd MainWindow() override { return m_commandFrame.GetHwnd(); }

    // ---- the host's and the dialogs' answers ----
    void ActivateView(CFileView*) override { ++activations; }
    int32_t ChooseFromPopupMenu(const std::vector<std::u16string>& texts, const std::vector<bool>& marks,
                                plat::Point, int32_t) override {
        menus.push_back({texts, marks});
        return menuAnswer;
    }
    // Like the other two Edit overrides, it only notes which dialog was asked for and returns a
    // default object.
    CIStoredHighlightFilter EditHighlightFilter(const CIStoredHighlightFilter&) override {
        dialogs.push_back(u"Highlight settings");
        return {};
    }
    CIStoredAliases EditAliases(const CIStoredAliases&) override {
        dialogs.push_back(u"Alias settings (text replacements)");
        return {};
    }
    CIStoredContentFilter EditContentFilter(const CIStoredContentFilter&, const std::u16string&) override {
        dialogs.push_back(u"Content filter");
        return {};
    }
    // An empty optional stands for a cancelled dialog. Otherwise the answer is the whole ordered
    // list of files, the view's own included.
    std::optional<std::vector<std::u16string>> ChooseAppendFiles(
        const std::vector<std::u16string>& files) override {
        appendDialogs.push_back(files);
        return appendAnswer;
    }
    // Notes the expression of the first find in the setting, which therefore must hold at least
    // one. No parameters are returned, so a test sees which find was chosen without a search
    // result.
    std::optional<FindParameters> CompileRecentFind(const CIMultiFindSetting& setting) override {
        compiled.push_back(std::u16string(setting.getFindSettingAt(0).getExpression()));
        return std::nullopt;
    }

    // The view on a file of lines with the entry's split count and lock, its tool bar built.
    CLargeFileView& Open(const std::string& path, int32_t splitCount = 0, bool lockSync = false) {
        // Split count and lock go into the entry before the view is opened with it, so the first
        // build of the bar already reflects them.
        CIRecentFileSetting entry = NewEntry(path);
        entry.setSplitCount(splitCount);
        entry.setLockSync(lockSync);
        OpenView(path, entry);
        // EXPECT rather than ASSERT, because ASSERT macros return without a value and this method
        // returns a reference.
        EXPECT_TRUE(PumpUntilIndexed());
        // Attach before building: BuildToolbar does nothing for a view without a bar. The same bar
        // serves each view a test opens, and a build replaces the items of the one before.
        view->SetToolbar(&bar);
        view->BuildToolbar();
        return *view;
    }
    std::string Log(const std::string& name = "app.log") { return WriteLines(name, 200, NumberedLine); }

    // A missing item fails the test but yields a blank one, so the caller can still read its
    // fields without a null pointer. Tests call this again after each change instead of keeping
    // the reference.
    const ToolbarItem& Item(int32_t command) {
        const ToolbarItem* item = bar.FindItem(command);
        EXPECT_NE(item, nullptr) << command;
        static const ToolbarItem none;
        return item ? *item : none;
    }
    bool Enabled(int32_t command) { return (Item(command).state & eToolbarState_Disabled) == 0; }
    bool Pressed(int32_t command) { return (Item(command).state & eToolbarState_Checked) != 0; }

    // What the tool bar sends for a click on the item (or its arrow part).
    ToolbarClickInfo Click(int32_t command, bool onArrow = false,
                           int32_t reason = ToolbarClickInfo::kItemClick) {
        // The record is sent synchronously and the view writes its answer into it: the action, the
        // list entries and the marked row. That is why the same object is returned after the send.
        // The record goes to the view directly, past the bar's own mouse handling, so it also
        // arrives for a disabled item.
        ToolbarClickInfo info;
        info.reason = reason;
        info.item = bar.FindItem(command);
        info.onArrow = onArrow;
        info.doubleClick = reason == ToolbarClickInfo::kItemDoubleClick;
        plat::SendRecord(view->GetHwnd(), UserToolbar::ClickMessage(), plat::WParam(command), info);
        return info;
    }
    // Ends a list opened by an earlier Click. The choice is a row of that list, not a gallery
    // index; the view translates it through ToolbarListData(). With data {-1, 0, 2}, row 2 means
    // gallery entry 2 and row 0 means none. The command is carried by the item alone, as wParam is
    // 0.
    void Choose(int32_t command, int32_t choice) {
        ToolbarClickInfo info;
        info.reason = ToolbarClickInfo::kPopupChoice;
        info.item = bar.FindItem(command);
        info.choice = choice;
        plat::SendRecord(view->GetHwnd(), UserToolbar::ClickMessage(), 0, info);
    }
    static std::vector<std::u16string> Texts(const ToolbarClickInfo& info) {
        std::vector<std::u16string> texts;
        for (const SuggestItem& e : info.entries) texts.push_back(e.text);
        return texts;
    }
    // Returned by value, yet it is a handle: entries created through it show up in the lists the
    // view offers.
    CIGallery Gallery() { return Config().getGallery(); }

    UserToolbar bar{0, UserToolbar::kLayoutRow};
    int activations = 0;
    // One popup menu as the view asked for it; marks[i] tells whether texts[i] is shown checked.
    struct Menu {
        std::vector<std::u16string> texts;
        std::vector<bool> marks;
    };
    std::vector<Menu> menus;
    // Row that the next popup menus report as chosen; -1 is a dismissed menu.
    int32_t menuAnswer = -1;
    std::vector<std::u16string> dialogs;
    std::vector<std::vector<std::u16string>> appendDialogs;
    // Empty means the user cancelled.
    std::optional<std::vector<std::u16string>> appendAnswer;
    std::vector<std::u16string> compiled;
    CommandFrame m_commandFrame;
};

// ---- items ------------------------------------------------------------------------------------

TEST_F(ViewToolbarTest, ItemsInOrderWithTheSplitButtonsOnlyForASplitFile) {
    // The zeros are the entries between the groups of buttons; they count as items, which makes 19
    // here.
    const std::vector<int32_t> unsplit = {32939, 0, 32949, 0,     32883, 33169, 32799, 32935, 32801, 32800, 0,
                                          32950, 0, 32892, 32894, 32803, 32825, 32874, 32953};
    std::vector<int32_t> split = unsplit;
    // The two split buttons and their separator go in behind the first button and its separator,
    // so 19 items become 22.
    split.insert(split.begin() + 2, {33259, 33258, 0});
    const struct {
        // The limit lies between 1 and 2: a file with a single part is treated like one that is
        // not split.
        int32_t splitCount;
        const std::vector<int32_t>& commands;
    } cases[] = {{0, unsplit}, {1, unsplit}, {2, split}, {12, split}};
    const std::string path = Log();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.splitCount);
        Open(path, c.splitCount);
        EXPECT_EQ(bar.GetCommandIds(), c.commands);
    }
    // The bar still holds the last case, 12 parts, so the split buttons can be looked up in the
    // table below.
    ASSERT_EQ(bar.GetItems().size(), 22u);
    const struct {
        int32_t command;
        ToolbarItemKind kind;
        std::u16string tooltip;
    } items[] = {
        {32939, eToolbarItem_Icon, u""},
        {33259, eToolbarItem_Icon, u"Open previous split file."},
        {33258, eToolbarItem_Icon, u"Open next split file."},
        {32883, eToolbarItem_IconArrow, u""},
        {33169, eToolbarItem_InputField, u""},
        {32935, eToolbarItem_IconArrow, u""},
        {32803, eToolbarItem_InputField, u"Select highlight setting\nPress Ctrl key to edit settings."},
        {32825, eToolbarItem_InputField, u"Select filter\nPress Ctrl key to edit settings."},
        {32953, eToolbarItem_InputField, u"Select alias setting\nPress Ctrl key to edit settings."},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.command);
        EXPECT_EQ(Item(item.command).kind, item.kind);
        EXPECT_EQ(Item(item.command).tooltip, item.tooltip);
    }
}

// Uses OpenView instead of Open, which would attach the bar. The bar's window exists, but the view
// does not know it, so no item may appear.
TEST_F(ViewToolbarTest, WithoutAToolbarNothingHappens) {
    OpenView(Log(), NewEntry(Log()));
    view->BuildToolbar();
    view->UpdateToolbar();
    view->UpdateToolbarButton(32803);
    EXPECT_TRUE(bar.GetItems().empty());
}

// ---- states -----------------------------------------------------------------------------------

TEST_F(ViewToolbarTest, SelectorTextsFollowTheViewsSettings) {
    const std::string path = Log();
    Open(path);
    // The text of a selector with nothing chosen.
    EXPECT_EQ(Item(32803).text, u"---");
    EXPECT_EQ(Item(32825).text, u"---");
    EXPECT_EQ(Item(32953).text, u"---");

    CIStoredHighlightFilter highlight = Gallery().createHighlightFilter();
    highlight.setName(u"errors");
    view->SetHighlightFilter(highlight);
    CIStoredAliases aliases = Gallery().createStoredAlias();
    aliases.setName(u"hosts");
    view->SetAliasSet(aliases);
    // The test asks for the refresh itself, so it says nothing about whether the setters do so.
    view->UpdateToolbar();
    EXPECT_EQ(Item(32803).text, u"errors");
    EXPECT_EQ(Item(32953).text, u"hosts");

    // Quick filters of the file's entry without a stored filter.
    CIRecentFileSetting entry = NewEntry(path);
    // The quick filter has to be in the entry before the view opens with it, so this part repeats
    // the steps of Open by hand.
    entry.addQuickFilter(u"line 1", true);
    OpenView(path, entry);
    ASSERT_TRUE(PumpUntilIndexed());
    view->SetToolbar(&bar);
    view->BuildToolbar();
    // The quotes belong to the shown text and set it apart from the plain names of stored entries.
    EXPECT_EQ(Item(32825).text, u"\"quick\"");
}

// Walks one view through four states: freshly opened, with find matches, following the tail, and
// cleared. The later checks build on what the earlier steps left behind.
TEST_F(ViewToolbarTest, ButtonStatesFollowTheView) {
    Open(Log());
    EXPECT_FALSE(Enabled(32800));
    EXPECT_FALSE(Enabled(32801));
    EXPECT_FALSE(Enabled(32874));
    EXPECT_TRUE(Enabled(32892));
    EXPECT_FALSE(Pressed(32892));
    EXPECT_FALSE(Enabled(32894));
    EXPECT_FALSE(Pressed(32883));
    EXPECT_FALSE(Enabled(33169));

    ::EventEx done(true, false);
    view->FindText(u"line 1", 0, true, false, false, &done, false);
    // Waits for both the event and a match count above zero, and handles messages meanwhile,
    // because the buttons checked next depend on matches being there.
    ASSERT_TRUE(PumpUntil([&] { return done.wait(0) && view->GetFindMatchCount() > 0; }));
    view->UpdateToolbar();
    EXPECT_TRUE(Enabled(32800));
    EXPECT_TRUE(Enabled(32801));

    // Refreshes just the one button instead of the whole bar, once for each direction of the
    // switch.
    view->FollowTail();
    view->UpdateToolbarButton(32939);
    EXPECT_TRUE(Pressed(32939));
    view->StopFollowTail();
    view->UpdateToolbarButton(32939);
    EXPECT_FALSE(Pressed(32939));

    view->Clear();
    ASSERT_TRUE(PumpUntil([&] { return view->IsCleared(); }));
    // The 500 ms timer refreshes Clear and Reset.
    plat::test::Clock().Advance(600);
    // Moving the clock only makes the timer due; draining the queue delivers it. 600 ms is enough
    // for one tick. No UpdateToolbar is called, so the new states must come from the timer.
    plat::test::Drain();
    EXPECT_TRUE(Pressed(32892));
    EXPECT_TRUE(Enabled(32894));
}

TEST_F(ViewToolbarTest, DeltaTimeButtonImageAndState) {
    // Leaves one pattern in the configuration, so only it decides whether a file counts as timed.
    Config().clearDateTimePattern();
    Config().addDateTimePattern(u"YYYY-MM-DD hh:mm:ss.lll", true);
    const std::string timed = WriteLines("timed.log", 50, [](int64_t i) {
        return "2024-03-01 10:00:" + std::string(i % 60 < 10 ? "0" : "") + std::to_string(i % 60) +
               ".000 entry";
    });
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    const int32_t off = appearance.GetImageIndex(10381);
    const int32_t on = appearance.GetImageIndex(10295);
    // The off image belongs to a timed file with hidden deltas. In the last row the button is
    // disabled and has the on image, although deltas are not shown.
    const struct {
        bool timedFile;
        bool showDeltas;
        bool enabled;
        int32_t image;
    } cases[] = {{true, false, true, off}, {true, true, true, on}, {false, false, false, on}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.timedFile) + "/" + std::to_string(c.showDeltas));
        const std::string path = c.timedFile ? timed : Log();
        CIRecentFileSetting entry = NewEntry(path);
        entry.setShowDeltaTimes(c.showDeltas);
        OpenView(path, entry);
        ASSERT_TRUE(PumpUntilIndexed());
        view->SetToolbar(&bar);
        view->BuildToolbar();
        EXPECT_EQ(Enabled(32949), c.enabled);
        EXPECT_EQ(Item(32949).image, c.image);
    }
    // The click turns delta times on and the image follows.
    CIRecentFileSetting entry = NewEntry(timed);
    // Set explicitly, so the click has a known state to flip.
    entry.setShowDeltaTimes(false);
    OpenView(timed, entry);
    ASSERT_TRUE(PumpUntilIndexed());
    view->SetToolbar(&bar);
    view->BuildToolbar();
    Click(32949);
    EXPECT_TRUE(view->GetRecentFile().getShowDeltaTimes());
    EXPECT_EQ(Item(32949).image, on);
}

// ---- clicks -----------------------------------------------------------------------------------

TEST_F(ViewToolbarTest, SelectorsWithAnEmptyGalleryOrCtrlOpenTheDialog) {
    Open(Log());
    // The gallery is empty here, so there is nothing to list and the dialog opens with or without
    // Ctrl.
    const struct {
        int32_t command;
        bool ctrl;
        const char16_t* dialog;
    } cases[] = {
        {32803, false, u"Highlight settings"},
        {32803, true, u"Highlight settings"},
        {32825, false, u"Content filter"},
        {32953, true, u"Alias settings (text replacements)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        dialogs.clear();
        // Set for each row, which also releases the key after a row that held it.
        plat::SetKeyDown(plat::VK_CONTROL, c.ctrl);
        const ToolbarClickInfo info = Click(c.command);
        EXPECT_EQ(dialogs, std::vector<std::u16string>{c.dialog});
        EXPECT_EQ(info.action, ToolbarClickInfo::kNoAction);
    }
    // With stored entries Ctrl still opens the dialog instead of the list.
    Gallery().createHighlightFilter().setName(u"one");
    dialogs.clear();
    plat::SetKeyDown(plat::VK_CONTROL, true);
    // No action in the record means that the bar gets no list to show; the single dialog below is
    // the whole effect.
    EXPECT_EQ(Click(32803).action, ToolbarClickInfo::kNoAction);
    EXPECT_EQ(dialogs.size(), 1u);
}

TEST_F(ViewToolbarTest, SelectorListsOfferTheNamedGalleryEntries) {
    CIGallery gallery = Gallery();
    // The unnamed entry in the middle is left out of the lists, so from there on rows and gallery
    // indexes no longer run in step.
    for (const char16_t* name : {u"first", u"", u"second"}) {
        gallery.createHighlightFilter().setName(name);
        gallery.createFilter().setName(name);
        gallery.createStoredAlias().setName(name);
    }
    Open(Log());
    // Gallery entry 2 has to be marked as row 2. Counting every entry, the unnamed one too, would
    // give row 3.
    view->SetAliasSet(gallery.getStoredAliasAt(2));
    const struct {
        int32_t command;
        std::u16string first;
        int32_t marked;
    } cases[] = {{32803, u"<disabled>", 0}, {32825, u"<unfiltered>", 0}, {32953, u"<disabled>", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const ToolbarClickInfo info = Click(c.command);
        EXPECT_EQ(info.action, ToolbarClickInfo::kPopupList);
        EXPECT_EQ(Texts(info), (std::vector<std::u16string>{c.first, u"first", u"second"}));
        EXPECT_EQ(info.choice, c.marked);
        // Maps rows to gallery indexes: row 0 is "none" as -1, row 1 is entry 0, and row 2 is
        // entry 2 because entry 1 has no name.
        EXPECT_EQ(view->ToolbarListData(), (std::vector<int32_t>{-1, 0, 2}));
    }
}

TEST_F(ViewToolbarTest, AChoiceAppliesTheEntryAndMovesItToTheFront) {
    CIGallery gallery = Gallery();
    for (const char16_t* name : {u"first", u"second"}) {
        gallery.createHighlightFilter().setName(name);
        gallery.createStoredAlias().setName(name);
    }
    Open(Log());
    Click(32803);
    // The list data is {-1, 0, 1}, so row 2 picks gallery entry 1, "second", which then becomes
    // entry 0.
    Choose(32803, 2);
    EXPECT_EQ(view->GetHighlightFilterName(), u"second");
    EXPECT_EQ(std::u16string(gallery.getHighlightFilterAt(0).getName()), u"second");
    EXPECT_EQ(Item(32803).text, u"second");
    // A choice uses up the list data, so each Choose needs a Click before it.
    EXPECT_TRUE(view->ToolbarListData().empty());

    Click(32803);
    // Row 0 maps to -1 and removes the filter.
    Choose(32803, 0);
    EXPECT_EQ(view->GetHighlightFilterName(), u"");
    EXPECT_EQ(Item(32803).text, u"---");

    Click(32953);
    Choose(32953, 2);
    EXPECT_EQ(view->GetRecentFile().getAlias(), std::u16string(u"second"));
    EXPECT_EQ(std::u16string(gallery.getStoredAliasAt(0).getName()), u"second");
}

// The rows are fixed when the list opens, while the gallery may change before the choice arrives.
// The index therefore has to be checked again when it is used.
TEST_F(ViewToolbarTest, AStaleOrOutOfRangeChoiceIsIgnored) {
    CIGallery gallery = Gallery();
    for (const char16_t* name : {u"first", u"second"}) gallery.createHighlightFilter().setName(name);
    Open(Log());
    // The gallery loses its last entry while the list is open.
    Click(32803);
    gallery.removeHighlightFilterAt(1);
    // Row 2 still stands for gallery entry 1, but only entry 0 is left.
    Choose(32803, 2);
    EXPECT_EQ(view->GetHighlightFilterName(), u"");
    EXPECT_EQ(gallery.getHighlightFilterCount(), 1u);
    // A choice past the list, and one with no list open.
    Click(32803);
    Choose(32803, 5);
    EXPECT_EQ(view->GetHighlightFilterName(), u"");
    // Row 1 would name an existing entry, but the rejected choice before it has already closed the
    // list.
    Choose(32803, 1);
    EXPECT_EQ(view->GetHighlightFilterName(), u"");
}

TEST_F(ViewToolbarTest, RepeatFindListHoldsAtMostFifteenFindsWithText) {
    CIRecentSettings recent = Config().getRecentSettings();
    for (int i = 0; i < 20; ++i) {
        CIMultiFindSetting entry(recent.get()->AddNewMultiFindSetting(), false);
        CIFindSetting first(entry.get()->AddNewFindSetting(), false);
        // Finds 1, 5, 9, 13 and 17 get no text, which leaves 15 of the 20 with one. The temporary
        // string behind c_str() lives until the call has returned.
        first.setExpression(i % 4 == 1 ? u"" : Orvik::fromUtf8("find " + std::to_string(i)).c_str());
    }
    Open(Log());
    // The button part hands the command to the main frame.
    Click(32935);
    EXPECT_EQ(m_commandFrame.commands, std::vector<plat::WParam>{32935});
    // The arrow part opens the list instead of sending the command.
    const ToolbarClickInfo info = Click(32935, true);
    ASSERT_EQ(info.entries.size(), 15u);
    EXPECT_EQ(info.entries.front().text, u"find 0");
    for (const SuggestItem& e : info.entries) EXPECT_FALSE(e.text.empty());
    ASSERT_EQ(view->ToolbarListData().size(), 15u);
    // Row 1 is stored find 2, because find 1 has no text and is skipped.
    EXPECT_EQ(view->ToolbarListData()[1], 2);
    // The chosen find moves to the front and is compiled from there.
    Choose(32935, 1);
    EXPECT_EQ(compiled, std::vector<std::u16string>{u"find 2"});
    EXPECT_EQ(std::u16string(CIMultiFindSetting(recent.get()->GetMultiFindSettingAt(0), false)
                                 .getFindSettingAt(0)
                                 .getExpression()),
              u"find 2");

    // Without a find that has text no list is shown.
    recent.get()->ClearMultiFindSetting();
    EXPECT_EQ(Click(32935, true).action, ToolbarClickInfo::kNoAction);
}

TEST_F(ViewToolbarTest, LockSyncByMenuShiftAndDoubleClick) {
    Open(Log());
    // Counts all sends since the test began and is never reset, so each step below names a running
    // total: 1, 1, 1, 2, 3, 3, 4.
    const auto syncs = [this] { return m_commandFrame.Count(u"CMainFrame::SyncTimestamps"); };
    // The arrow's menu: one entry, checked while locked.
    menuAnswer = 0;
    Click(32883, true);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].texts, std::vector<std::u16string>{u"Lock sync"});
    // The mark shows the state before the choice: unchecked here, although choosing the entry then
    // locks.
    EXPECT_EQ(menus[0].marks, std::vector<bool>{false});
    EXPECT_TRUE(view->GetRecentFile().getLockSync());
    EXPECT_TRUE(Pressed(32883));
    EXPECT_EQ(syncs(), 1u);
    // A dismissed menu changes nothing.
    menuAnswer = -1;
    Click(32883, true);
    EXPECT_EQ(menus.back().marks, std::vector<bool>{true});
    EXPECT_TRUE(view->GetRecentFile().getLockSync());
    EXPECT_EQ(syncs(), 1u);
    // Shift turns it off without sending, and on again with a send.
    plat::SetKeyDown(plat::VK_SHIFT, true);
    // The lock is still on from the menu, since the dismissed one left it alone, so the first
    // Shift click turns it off.
    Click(32883);
    EXPECT_FALSE(view->GetRecentFile().getLockSync());
    EXPECT_EQ(syncs(), 1u);
    Click(32883);
    EXPECT_TRUE(view->GetRecentFile().getLockSync());
    EXPECT_EQ(syncs(), 2u);
    plat::SetKeyDown(plat::VK_SHIFT, false);
    // A plain click sends the position, the lock stays.
    Click(32883);
    EXPECT_TRUE(view->GetRecentFile().getLockSync());
    EXPECT_EQ(syncs(), 3u);
    // Double click: off sends nothing, on sends.
    Click(32883, false, ToolbarClickInfo::kItemDoubleClick);
    // The double-click record was sent without a single click before it. A plain click would have
    // added a send of its own to the total.
    EXPECT_FALSE(view->GetRecentFile().getLockSync());
    EXPECT_EQ(syncs(), 3u);
    Click(32883, false, ToolbarClickInfo::kItemDoubleClick);
    EXPECT_TRUE(Pressed(32883));
    EXPECT_EQ(syncs(), 4u);
}

TEST_F(ViewToolbarTest, CommandsForTheMainFrameAndTheMatchButtons) {
    Open(Log());
    Click(32799);
    Click(32950);
    // Each of the two clicks also activated the view through the host.
    EXPECT_EQ(activations, 2);
    // Without matches the match buttons go to the main frame too, also with Ctrl.
    plat::SetKeyDown(plat::VK_CONTROL, true);
    Click(32800);
    plat::SetKeyDown(plat::VK_CONTROL, false);
    Click(32801);
    EXPECT_EQ(m_commandFrame.commands, (std::vector<plat::WParam>{32799, 32950, 32800, 32801}));

    ::EventEx done(true, false);
    view->FindText(u"line 1", 0, true, false, false, &done, false);
    // More than two matches, so that the first and the last are different lines and the two jumps
    // can be told apart.
    ASSERT_TRUE(PumpUntil([&] { return done.wait(0) && view->GetFindMatchCount() > 2; }));
    const int64_t count = view->GetFindMatchCount();
    // Dropped so that the list below holds only what the two jumps cause, one notification each.
    m_commandFrame.notifications.clear();
    plat::SetKeyDown(plat::VK_CONTROL, true);
    Click(32800);
    // With Ctrl this button goes to the last match and the other one to the first, wherever the
    // focus was.
    EXPECT_EQ(view->GetFocusLine(), view->GetFindMatchLine(count - 1));
    Click(32801);
    EXPECT_EQ(view->GetFocusLine(), view->GetFindMatchLine(0));
    EXPECT_EQ(m_commandFrame.notifications, (std::vector<int32_t>{-2199, -2199}));
    // Still the four commands from before: once there are matches, the view handles these buttons
    // itself.
    EXPECT_EQ(m_commandFrame.commands.size(), 4u);
}

TEST_F(ViewToolbarTest, TheLineDetailChooserStoresTheChosenMode) {
    Open(Log());
    EXPECT_EQ(Item(33169).text, u"<off>");
    EXPECT_FALSE(Enabled(33169));
    // The stored mode is the menu row minus one: row 2 gives 1, row 1 gives 0 and row 0 gives -1.
    // An answer of -1 is a dismissed menu and must not be taken for mode -1, so the second row
    // expects what the first one stored. The order of the rows matters.
    const struct {
        int32_t answer;
        int32_t mode;
        const char16_t* text;
    } cases[] = {{2, 1, u"JSon"}, {-1, 1, u"JSon"}, {1, 0, u"Wrap"}, {0, -1, u"<off>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        menuAnswer = c.answer;
        // Works while the item is disabled too, because Click sends the record straight to the
        // view.
        Click(33169);
        EXPECT_EQ(menus.back().texts, (std::vector<std::u16string>{u"<off>", u"Wrap", u"JSon"}));
        EXPECT_EQ(CILinePreview(view->GetRecentFile().get()->GetLinePreview(), false).getPopupType(), c.mode);
        EXPECT_EQ(Item(33169).text, c.text);
        EXPECT_EQ(Enabled(33169), c.mode != -1);
    }
}

TEST_F(ViewToolbarTest, SplitButtonsPostTheOpenNextMessage) {
    Open(Log(), 3);
    // Clears the queue of whatever opening the file posted.
    plat::test::Drain();
    Click(33258);
    Click(33259);
    std::vector<plat::WParam> directions;
    // The request is posted, not sent, so it waits in the queue. Other messages may be there too
    // and are filtered out. wParam is 1 for the next part and 0 for the previous one.
    for (const plat::Msg& m : TakePosted()) {
        if (m.message == OpenNextMessageId()) directions.push_back(m.wParam);
    }
    EXPECT_EQ(directions, (std::vector<plat::WParam>{1, 0}));
}

// The per-file window's own tool bar: the view fills it and answers its mouse clicks, and a bar
// switched off leaves the view without one.
class FileViewToolbarTest : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
        // A child of the base fixture's frame, so it can only be created after the base SetUp.
        ASSERT_TRUE(
            strip.Create(frame.GetHwnd(), {0, 0, 900, 500}, u"strip", plat::WS_CHILD | plat::WS_VISIBLE));
    }
    // The test never deletes the file view; destroying its window is the only cleanup here. The
    // queue is drained before the base goes, so messages left over from that are handled first.
    void TearDown() override {
        if (fileView) plat::DestroyWindow(fileView->GetHwnd());
        plat::test::Drain();
        ViewFixture::TearDown();
    }
    RecordingFrame strip;
    CFileView* fileView = nullptr;
};

TEST_F(FileViewToolbarTest, TheBarIsFilledByTheViewAndItsClicksReachIt) {
    const std::string path = WriteLines("bar.log", 300, NumberedLine);
    fileView = new CFileView(Orvik::fromUtf8(path), nullptr, NewEntry(path), false, nullptr);
    ASSERT_TRUE(fileView->Create(strip.GetHwnd(), {0, 0, 900, 500}));
    fileView->InitializeContent();
    CLargeFileView* logView = fileView->GetLogView();
    ASSERT_TRUE(PumpUntil([logView] { return logView->AreLinePositionsValid(); }));
    UserToolbar* bar = logView->GetToolbar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetHwnd(), fileView->GetToolbarWindow());
    // The 19 items of a file that is not split.
    EXPECT_EQ(bar->GetCommandIds().size(), 19u);

    // A press on the follow-tail button as the mouse gives it.
    const ToolbarItem* follow = bar->FindItem(32939);
    ASSERT_NE(follow, nullptr);
    // An item without a laid-out rectangle would make the point below meaningless.
    ASSERT_GT(follow->rect.Width(), 0);
    const plat::Point at{(follow->rect.left + follow->rect.right) / 2,
                         (follow->rect.top + follow->rect.bottom) / 2};
    // Unlike Click, this goes through the bar's own window: the bar has to find the item under the
    // point and tell the view.
    plat::SendMessage(bar->GetHwnd(), plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::PackPoint(at));
    plat::SendMessage(bar->GetHwnd(), plat::WM_LBUTTONUP, 0, plat::PackPoint(at));
    EXPECT_TRUE(logView->IsFollowingTail());
    // Looked up again, since the press may have changed the items.
    EXPECT_NE(bar->FindItem(32939)->state & eToolbarState_Checked, 0u);

    Config().setShowLocalToolbars(false);
    plat::SendMessage(fileView->GetHwnd(), UpdateViewSettingsMessageId(), plat::WParam(intptr_t(-1)), 0);
    // The pointer taken at the start is not used from here on; the later checks ask the view for
    // its bar again.
    EXPECT_EQ(logView->GetToolbar(), nullptr);
    // The view goes on without a bar: its timer and its settings touch none.
    plat::test::Clock().Advance(600);
    plat::test::Drain();
    Config().setShowLocalToolbars(true);
    plat::SendMessage(fileView->GetHwnd(), UpdateViewSettingsMessageId(), plat::WParam(intptr_t(-1)), 0);
    ASSERT_NE(logView->GetToolbar(), nullptr);
    EXPECT_EQ(logView->GetToolbar()->GetCommandIds().size(), 19u);
}

// ---- split parts ------------------------------------------------------------------------------

TEST_F(ViewToolbarTest, SplitPartNavigation) {
    // The rows fit this rule: take the number behind the last underscore, step it modulo the split
    // count and pad it to the width of the highest part. Part 11 of 12 goes on to (11 + 1) % 12 =
    // 0, written "00"; with 10 parts the highest is 9, so one digit is enough, and with 101 it is
    // 100, so three are used.
    const struct {
        const char* name;
        int32_t splitCount;
        bool next;
        const char* neighbour;  // null: nothing opens
    } cases[] = {
        {"app_log_9.txt", 10, true, "app_log_0.txt"},
        {"app_log_9.txt", 10, false, "app_log_8.txt"},
        {"part_11.log", 12, true, "part_00.log"},
        {"part_00.log", 12, false, "part_11.log"},
        {"big_007.log", 101, true, "big_008.log"},
        // A part that is no number counts as part 0.
        {"app_log.txt", 10, true, "app_1.txt"},
        {"nounderscore.log", 10, true, nullptr},
        {"app_log_9.txt", 0, true, nullptr},
        {"app_log_9.txt", -1, false, nullptr},
        // The neighbour's file is not there.
        {"gap_1.log", 10, true, nullptr},
    };
    // The neighbours have to exist to be opened. "nounderscore_1.log" is there so that its row
    // fails for the name and not for a missing file; the second part of "gap" is left out on
    // purpose.
    for (const char* name : {"app_log_0.txt", "app_log_8.txt", "part_00.log", "part_11.log", "big_008.log",
                             "nounderscore_1.log", "app_1.txt"}) {
        WriteLines(name, 3, NumberedLine);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.splitCount) + (c.next ? " next" : " prev"));
        Open(WriteLines(c.name, 20, NumberedLine), c.splitCount);
        // Cleared after opening, so that only the request below is counted.
        m_commandFrame.opened.clear();
        const plat::LResult result =
            plat::SendMessage(view->GetHwnd(), OpenNextMessageId(), c.next ? 1 : 0, 0);
        // Sent rather than posted, so the result comes back at once: non-zero if a neighbour was
        // opened.
        EXPECT_EQ(result != 0, c.neighbour != nullptr);
        if (c.neighbour) {
            ASSERT_EQ(m_commandFrame.opened.size(), 1u);
            // The first value tells the main frame which file window asked.
            EXPECT_EQ(m_commandFrame.opened[0].first, view->GetFileViewWindow().ToWParam());
            EXPECT_EQ(m_commandFrame.opened[0].second, Orvik::fromUtf8((Dir() / c.neighbour).string()));
        } else {
            EXPECT_TRUE(m_commandFrame.opened.empty());
        }
    }
}

TEST_F(ViewToolbarTest, ChangedContentNeitherOpensPartsNorEnablesTheirButtons) {
    // The next part of "app_log_9.txt" with 10 parts. Since it exists, a refusal below can only
    // come from the changed content.
    WriteLines("app_log_0.txt", 3, NumberedLine);
    const std::string path = WriteLines("app_log_9.txt", 20, NumberedLine);
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        Open(path, 10);
        EXPECT_TRUE(Enabled(33258));
        // Selects one line, which is then either all that is kept or all that is removed.
        view->ToggleLineSelection(3, false, false);
        if (keep) {
            view->KeepSelectionOnly();
        } else {
            view->DeleteSelection();
        }
        ASSERT_EQ(view->GetContentState(), keep ? 4 : 3);
        view->UpdateToolbar();
        EXPECT_FALSE(Enabled(33258));
        EXPECT_FALSE(Enabled(33259));
        m_commandFrame.opened.clear();
        EXPECT_EQ(plat::SendMessage(view->GetHwnd(), OpenNextMessageId(), 1, 0), 0);
        EXPECT_TRUE(m_commandFrame.opened.empty());
        // Restores the original content before the next round opens the same file.
        view->BackToOrigin();
    }
}

// ---- appended files ---------------------------------------------------------------------------

class ViewAppendTest : public ViewToolbarTest {
protected:
    // Binary mode keeps the bytes as given. The stream is a temporary, so the file is flushed and
    // closed before its path is returned.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (Dir() / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Yields an empty string if the file cannot be opened.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Counts all regular files in the folder, whoever made them, so only a comparison of two
    // counts means something.
    static size_t TempFileCount() {
        size_t n = 0;
        for (const auto& e :
             std::filesystem::directory_iterator(Orvik::toUtf8(FileSystem::getTempFolder()))) {
            n += e.is_regular_file();
        }
        return n;
    }
};

TEST_F(ViewAppendTest, TheDialogsFilesAreJoinedWithOneByteOrderMark) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::string own = Write("own.log", bom + "first a\nfirst b\n");
    const std::string more = Write("more.log", bom + "second \xC3\xA4\n");
    Open(own);
    appendAnswer = std::vector<std::u16string>{Orvik::fromUtf8(own), Orvik::fromUtf8(more)};
    view->AppendMoreFiles();
    ASSERT_EQ(appendDialogs.size(), 1u);
    EXPECT_EQ(appendDialogs[0], std::vector<std::u16string>{Orvik::fromUtf8(own)});
    EXPECT_EQ(view->GetContentState(), 5);
    // Only the first mark remains. The one of the second file would otherwise end up in the middle
    // of the text. The two-byte character must come through unchanged.
    EXPECT_EQ(Read(view->GetLineFile()->GetPath()), bom + "first a\nfirst b\nsecond \xC3\xA4\n");
    EXPECT_TRUE(Enabled(32874));
    // The joined file is a new one and has to be indexed before its lines can be counted: two from
    // the first file and one from the second.
    ASSERT_TRUE(PumpUntilIndexed());
    EXPECT_EQ(view->GetLineCount(), 3);
    // Back to the original file ends the joined content and removes its file.
    const std::string joined = view->GetLineFile()->GetPath();
    // The path had to be copied before this click, since the view then goes back to its original
    // file.
    Click(32874);
    EXPECT_EQ(view->GetContentState(), 0);
    EXPECT_FALSE(std::filesystem::exists(joined));
}

TEST_F(ViewAppendTest, NothingToJoinOrACancelKeepsTheOriginal) {
    const std::string own = Write("own.log", "a\nb\n");
    Open(own);
    // Taken after opening, so that files made by the open itself belong to the base count.
    const size_t before = TempFileCount();
    const std::optional<std::vector<std::u16string>> answers[] = {
        std::nullopt,
        std::vector<std::u16string>{Orvik::fromUtf8(own)},
        // A file that cannot be read: the join fails and leaves nothing behind.
        std::vector<std::u16string>{Orvik::fromUtf8(own), Orvik::fromUtf8((Dir() / "missing.log").string())},
    };
    for (const auto& answer : answers) {
        appendAnswer = answer;
        view->AppendMoreFiles();
        EXPECT_EQ(view->GetContentState(), 0);
        // The very same file object, not just equal content.
        EXPECT_EQ(view->GetLineFile(), view->GetOriginalFile());
        EXPECT_EQ(TempFileCount(), before);
    }
}

TEST_F(ViewAppendTest, AppendFileKeepsTheViewsOwnFileFirst) {
    const std::string own = Write("own.log", "own line\n");
    const std::string more = Write("more.log", "more line\n");
    Open(own);
    // A failed join returns false and leaves the view on its original file.
    EXPECT_FALSE(view->AppendFile(Orvik::fromUtf8((Dir() / "missing.log").string())));
    EXPECT_EQ(view->GetContentState(), 0);
    ::setenv("VUNA_APPEND_DIR", Dir().c_str(), 1);
    // The variable between the percent signs is replaced by its value before the file is opened.
    EXPECT_TRUE(view->AppendFile(u"%VUNA_APPEND_DIR%/more.log"));
    ::unsetenv("VUNA_APPEND_DIR");
    EXPECT_EQ(view->GetContentState(), 5);
    EXPECT_EQ(Read(view->GetLineFile()->GetPath()), "own line\nmore line\n");
    // A second append starts again from the original file.
    EXPECT_TRUE(view->AppendFile(Orvik::fromUtf8(more)));
    // Joining onto the earlier result would show "more line" twice.
    EXPECT_EQ(Read(view->GetLineFile()->GetPath()), "own line\nmore line\n");
}

}  // namespace
}  // namespace vuna::test
