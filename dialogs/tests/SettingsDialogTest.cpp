/*
 * Drives the settings dialog through the messages a user's clicks would cause and checks what
 * reaches the live configuration, the main window and the program. The fixture keeps a recording
 * main window, a recording host and the editing flag, and Open makes a new dialog over them. A
 * test then changes the dialog's working copy, directly or through a list event, presses a button
 * by its id and compares the live configuration with what was recorded. Timers run on a test clock
 * that the tests advance themselves. Remembered line, column widths, open pages and placement
 * outlive a dialog object, so several tests close one dialog and open another to see them come
 * back.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FilterListTestSupport.h"
#include "dialogs/CNewAliasDialog.h"
#include "dialogs/CSettingsDialog.h"
#include "dialogs/CSettingsList.h"
#include "dialogs/DialogHelp.h"
#include "dialogs/SettingsListCommands.h"
#include "dialogs/SettingsListHost.h"
#include "orvik/TextConvert.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/Codes.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MenuPopup.h"
#include "platform/windows/TestClock.h"
#include "toolkit/ListColumnStore.h"

namespace vuna::test {
namespace {

// What the list hands on to the program, in order.
class EffectsHost : public SettingsListHost {
public:
    // The overrides that do not append to calls are there to complete the interface. They do
    // nothing or return an empty or false value.
    void BroadcastTimePatternTest(const char16_t*) override {}
    void UpdateAllViews(uint32_t, bool) override {}
    std::vector<plat::Hwnd> ViewListWindows() override { return {}; }
    std::vector<std::u16string> GetMacroNames(bool) override { return {}; }
    std::vector<std::u16string> FormatterNames() override { return {}; }
    bool IsPortable() override { return false; }
    // The flag is written as a digit, so registering ".log" with true gives "register 1 .log".
    void RegisterFileTypes(std::u16string_view e, bool r) override {
        calls.push_back("register " + std::to_string(r) + " " + Orvik::toUtf8(e));
    }
    void UpdateOpenWithLists(std::u16string_view o, std::u16string_view n) override {
        calls.push_back("open-with " + Orvik::toUtf8(o) + " -> " + Orvik::toUtf8(n));
    }
    void SetNetworkDrives(std::u16string_view f) override { calls.push_back("drives " + Orvik::toUtf8(f)); }
    void SetTempFolder(std::u16string_view f) override { calls.push_back("temp " + Orvik::toUtf8(f)); }
    void SetFilterSourceLimit(int64_t lines) override { calls.push_back("limit " + std::to_string(lines)); }
    void ApplyColorScheme(CIVunaColoring, bool) override {}
    bool RegisterConfigClient(std::u16string_view, int32_t&, std::u16string&, std::string&) override {
        return false;
    }
    bool UnregisterConfigClient(std::u16string_view, std::string&) override { return false; }
    std::u16string SharedCodeFilePath() override { return {}; }
    void ShowFileInExplorer(std::u16string_view) override {}

    // One string per recorded call. Comparing the whole vector catches a missing, an extra and a
    // reordered call alike.
    std::vector<std::string> calls;
};

// The dialog made modeless over a recording main window, 1200 x 800 pixels, that counts the
// "UpdateAllViews" words it is sent.
class SettingsDialogTest : public FilterListFixture {
protected:
    // Both setters write static state that would carry over from an earlier test in the same
    // process. With -1 as the last line, the first opening selects nothing.
    void SetUp() override {
        FilterListFixture::SetUp();
        CSettingsList::SetOpenWithRefreshed(true);
        CSettingsDialog::SetLastSettingsLine(-1);
        ASSERT_TRUE(main.Create(plat::Hwnd(), {0, 0, 1200, 800}, u"main",
                                plat::WS_OVERLAPPEDWINDOW | plat::WS_VISIBLE));
        plat::test::Drain();
    }
    // The dialog goes first because it was given pointers to host and busy and the main window's
    // handle. The hooks may hold references to a test's local variables, so they are emptied
    // before another test can call them.
    void TearDown() override {
        dialog.reset();
        plat::SetMessageBoxHook({});
        plat::SetMenuPopupChooser({});
        SetDialogHelpHandler({});
        if (main.IsWindow()) plat::DestroyWindow(main.GetHwnd());
        FilterListFixture::TearDown();
    }
    // The old dialog is destroyed before the new one is made. A plain assignment would do it the
    // other way round, and the old dialog's end would clear the busy flag that the new one had
    // just set.
    void Open() {
        dialog.reset();
        dialog = std::make_unique<CSettingsDialog>(m_config, nullptr,
                                                   CSettingsDialog::Options{main.GetHwnd(), &host, &busy});
        ASSERT_TRUE(dialog->Create(main.GetHwnd()));
        plat::test::Drain();
    }
    // Sends the command a button click would send, then lets queued messages run. After OK or
    // Cancel the dialog object still exists, so its result and working copy can still be read.
    void Press(int32_t id) {
        plat::SendMessage(dialog->GetHwnd(), plat::WM_COMMAND, plat::MakeWParam(id, 0), 0);
        plat::test::Drain();
    }
    // The log collects from the start of the test or from its last clear, so the words of several
    // presses add up.
    std::vector<plat::WParam> Words() const {
        std::vector<plat::WParam> words;
        for (const WindowRecorder::Entry& e : main.Only(plat::RegisterWindowMessage(u"UpdateAllViews")))
            words.push_back(e.wParam);
        return words;
    }
    // Changes made through the returned wrapper are changes to the dialog's own copy, which is how
    // the tests edit without going through the list.
    CIAppConfig Working() const { return dialog->WorkingConfig(); }
    static CISharedConfig Shared(const CIAppConfig& config) {
        return CISharedConfig(config.get()->GetSharedConfig(), false);
    }
    std::vector<std::u16string> Patterns() const {
        std::vector<std::u16string> out;
        for (uint64_t i = 0; i < m_config.getDateTimePatternCount(); ++i)
            out.push_back(m_config.getDateTimePatternAt(i));
        return out;
    }
    // An edit of the row with the id ended with text, as the in-place editor ends it.
    void EndEdit(SettingId id, const char16_t* text) {
        CSettingsList* list = dialog->List();
        // A row has a line only while its page is open, so all pages are opened before the search.
        for (const SettingsItemPtr& item : list->items) item->expanded = true;
        list->RebuildLines(false, false);
        for (size_t k = 0; k < list->lines.size(); ++k) {
            if (list->lines[k]->id != id) continue;
            TreeListEvent event(TreeListEventKind::EditEnded);
            // The event names the row by its current line number, which is valid only for the
            // lines just rebuilt. Column 1 is the second of the list's two columns.
            event.line = int64_t(k);
            event.column = 1;
            event.text = text;
            list->DispatchEvent(event);
            return;
        }
        // This is a failure that does not stop the test, so the checks after the edit still run
        // and may fail as well.
        ADD_FAILURE() << "no row " << int(id);
    }

    WindowRecorder main;
    EffectsHost host;
    bool busy = false;
    // Declared last, so it is destroyed before the window, host and flag it was given.
    std::unique_ptr<CSettingsDialog> dialog;
};

// Every OK sends one "UpdateAllViews" with 0x5E; a changed proxy, shared menu or reload timeout
// adds its bit, judged against the live configuration before the assignment.
TEST_F(SettingsDialogTest, OkSendsTheChangeWordOfWhatDiffers) {
    struct Case {
        const char* name;
        std::function<void(CIAppConfig)> change;
        plat::WParam word;
    };
    // The proxy adds 0x20, the shared menu 0x80 and the reload timeout 0x100. Proxy and timeout
    // together give 0x5E + 0x20 + 0x100 = 0x17E.
    const Case cases[] = {
        {"nothing", [](CIAppConfig) {}, 0x5E},
        {"proxy", [](CIAppConfig w) { w.getProxySettings().setAddress(u"proxy.example:3128"); }, 0x7E},
        {"shared menu",
         [](CIAppConfig w) {
             CIMenu menu(Shared(w).get()->GetMenu(), false);
             CIMenu(menu.get()->AddNewEntry(), false).setName(u"Tools");
         },
         0xDE},
        {"reload timeout", [](CIAppConfig w) { Shared(w).setReloadTimeout(7); }, 0x15E},
        {"proxy and reload timeout",
         [](CIAppConfig w) {
             // The port alone sets the same bit as the address in the earlier case, so the proxy
             // settings are compared as a whole.
             w.getProxySettings().setPort(8080);
             Shared(w).setReloadTimeout(9);
         },
         0x17E},
    };
    // The cases build on each other, as each OK leaves its change in the live configuration. The
    // menu case expects 0xDE and not 0xFE because the proxy address is live by then. For the same
    // reason the last case needs a timeout other than the 7 set before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main.log.clear();
        Open();
        c.change(Working());
        Press(plat::IDOK);
        EXPECT_EQ(dialog->Result(), plat::IDOK);
        // The comparison is with a list of one, so a second message would fail it even with the
        // right word.
        EXPECT_EQ(Words(), std::vector<plat::WParam>{c.word});
        // The live configuration took the copy (its recent settings then got the list's widths).
        EXPECT_EQ(m_config.getProxySettings().get()->Compare(Working().getProxySettings().get()), 0);
        EXPECT_EQ(Shared(m_config).get()->Compare(Shared(Working()).get()), 0);
    }
}

// The pattern list after an apply: empty entries gone, of repeats the last one kept.
TEST_F(SettingsDialogTest, ApplyTidiesTheDateTimePatterns) {
    struct Case {
        std::vector<std::u16string> before;
        std::vector<std::u16string> after;
    };
    // Keeping the last repeat decides the order: a, empty, b, a becomes b, a and not a, b. The
    // last case shows that upper and lower case count as different patterns.
    const Case cases[] = {
        {{u"a", u"", u"b", u"a"}, {u"b", u"a"}},
        {{u"", u""}, {}},
        {{u"x", u"y"}, {u"x", u"y"}},
        {{u"A", u"a", u"A"}, {u"a", u"A"}},
    };
    for (const Case& c : cases) {
        m_config.clearDateTimePattern();
        Open();
        CIAppConfig w = Working();
        w.clearDateTimePattern();
        for (const std::u16string& p : c.before) w.addDateTimePattern(p.c_str(), true);
        // Adding must keep empty and repeated entries, or the test would not show that the apply
        // removes them.
        ASSERT_EQ(w.getDateTimePatternCount(), c.before.size());
        Press(CSettingsDialog::kApplyId);
        EXPECT_EQ(Patterns(), c.after);
        // The patterns are live already, so this only closes the dialog before the next case.
        Press(plat::IDCANCEL);
    }
}

// Apply with Ctrl+Shift+Alt (or AltGr+Shift) flips FeatureTest, applied at once, and says so; a
// second flips it back; other keys leave it.
TEST_F(SettingsDialogTest, ApplyWithTheHiddenKeysTogglesFeatureTest) {
    std::vector<std::u16string> boxes;
    // The hook answers in place of a real message box, which would wait for a click. Caption and
    // text are joined so that one string checks both.
    plat::SetMessageBoxHook([&](plat::Hwnd, std::u16string_view text, std::u16string_view caption, uint32_t) {
        boxes.push_back(std::u16string(caption) + u": " + std::u16string(text));
        return int32_t(plat::IDOK);
    });
    struct Case {
        const char* keys;
        std::vector<uint32_t> down;
        bool toggles;
    };
    // AltGr reaches a program as left Ctrl together with right Alt, so with Shift it completes the
    // combination. Right Alt and Shift without a Ctrl do not.
    const Case cases[] = {
        {"Ctrl+Shift+Alt", {plat::VK_CONTROL, plat::VK_SHIFT, plat::VK_MENU}, true},
        {"AltGr+Shift", {plat::VK_LCONTROL, plat::VK_SHIFT, plat::VK_RMENU}, true},
        {"Ctrl+Shift", {plat::VK_CONTROL, plat::VK_SHIFT}, false},
        {"Shift+right Alt", {plat::VK_SHIFT, plat::VK_RMENU}, false},
        {"none", {}, false},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        boxes.clear();
        // Key state is shared and stays until it is reset, so the keys of the case before would
        // otherwise still be down.
        plat::ResetKeyState();
        for (const uint32_t key : c.down) plat::SetKeyDown(key, true);
        const bool before = m_config.getFeatureTest();
        Press(CSettingsDialog::kApplyId);
        EXPECT_EQ(m_config.getFeatureTest(), c.toggles ? !before : before);
        if (c.toggles) {
            // The text names the new state: with the flag on before the press, the box says
            // "Disabled".
            EXPECT_EQ(boxes, std::vector<std::u16string>{
                                 std::u16string(u"Hidden extensions: Hidden extensions are ") +
                                 (before ? u"Disabled" : u"Enabled")});
            // The keys are still down, so this is a second full toggle. It also gives the next
            // case the flag as this one found it.
            Press(CSettingsDialog::kApplyId);
            EXPECT_EQ(m_config.getFeatureTest(), before) << "a second apply toggles it back";
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
    // No key may stay down for the tests that follow, whose Apply would then toggle the flag too.
    plat::ResetKeyState();
    Press(plat::IDCANCEL);
}

// Cancel drops only what changed after the last Apply; the effects beyond the configuration wait
// for an apply and are dropped with the rest.
TEST_F(SettingsDialogTest, CancelKeepsWhatApplyCopiedAndDropsTheRest) {
    Open();
    EXPECT_TRUE(busy) << "the dialog holds the editing flag";
    EndEdit(eSetting_MirrorDrives, u"/mnt/a");
    EXPECT_TRUE(host.calls.empty()) << "nothing reaches the program before an apply";
    Working().setReloadTimeout(4000);
    Press(CSettingsDialog::kApplyId);
    EXPECT_EQ(host.calls, std::vector<std::string>{"drives /mnt/a"});
    EXPECT_EQ(m_config.getReloadTimeout(), 4000);

    // These edits come after the Apply, so they exist only in the dialog. The line count would
    // show up as "limit 12" if the cancel let it through.
    EndEdit(eSetting_FilterLineCount, u"12");
    Working().setReloadTimeout(5000);
    Press(plat::IDCANCEL);
    EXPECT_EQ(dialog->Result(), plat::IDCANCEL);
    // The list is unchanged since the Apply: the cancel neither repeats the drives call nor adds
    // one for the line count.
    EXPECT_EQ(host.calls, std::vector<std::string>{"drives /mnt/a"});
    EXPECT_EQ(m_config.getReloadTimeout(), 4000);
    EXPECT_NE(m_config.getFilterLineCount(), 12);
    // The one word comes from the Apply, so the cancel sent none.
    EXPECT_EQ(Words().size(), 1u);
    EXPECT_FALSE(busy);

    // Destroyed without a close, the flag comes back too.
    Open();
    EXPECT_TRUE(busy);
    dialog.reset();
    EXPECT_FALSE(busy);
}

// The line first selected at a close is selected again 100 ms after the next opening; nothing on
// the first opening of the process, line 0 after a close with nothing selected.
TEST_F(SettingsDialogTest, TheNextOpeningSelectsTheLineOfTheLastClose) {
    Open();
    // Time stands still for the dialog until the clock is advanced. Without this step the empty
    // selection below would prove nothing, as the timer would not have been due.
    plat::test::Clock().Advance(100);
    plat::test::Drain();
    EXPECT_TRUE(dialog->List()->GetSelectedLines().empty());
    dialog->List()->SelectLine(3, 0, false, false);
    Press(plat::IDCANCEL);
    EXPECT_EQ(CSettingsDialog::LastSettingsLine(), 3);

    Open();
    EXPECT_TRUE(dialog->List()->GetSelectedLines().empty()) << "not before the timer";
    plat::test::Clock().Advance(100);
    plat::test::Drain();
    EXPECT_EQ(dialog->List()->GetSelectedLines(), std::vector<int64_t>{3});
    // Closing with nothing selected stores 0 and not -1, so the third opening selects the first
    // line instead of none.
    dialog->List()->ClearSelection(false);
    Press(plat::IDOK);
    EXPECT_EQ(CSettingsDialog::LastSettingsLine(), 0);

    Open();
    plat::test::Clock().Advance(100);
    plat::test::Drain();
    EXPECT_EQ(dialog->List()->GetSelectedLines(), std::vector<int64_t>{0});
    Press(plat::IDCANCEL);

    // Beyond the last line the last one is taken.
    CSettingsDialog::SetLastSettingsLine(100000);
    Open();
    plat::test::Clock().Advance(100);
    plat::test::Drain();
    EXPECT_EQ(dialog->List()->GetSelectedLines(),
              std::vector<int64_t>{int64_t(dialog->List()->lines.size()) - 1});
    Press(plat::IDCANCEL);
}

// The column widths and open pages of a close come back at the next opening; stored widths of
// another count, or all 0, give 300 and 800.
TEST_F(SettingsDialogTest, ColumnWidthsAndOpenPagesAreKept) {
    struct Case {
        std::vector<int32_t> stored;
        std::vector<int32_t> shown;
    };
    // The list has two columns, so stored widths of one or three entries are dropped as a whole,
    // and {120} does not even set the first column.
    const Case cases[] = {
        {{}, {300, 800}},    {{250, 600}, {250, 600}}, {{0, 0}, {300, 800}}, {{100, 200, 300}, {300, 800}},
        {{120}, {300, 800}},
    };
    for (const Case& c : cases) {
        SaveListColumns(CSettingsDialog::kListKey, c.stored);
        Open();
        const auto& columns = dialog->List()->Layout().columns;
        ASSERT_EQ(columns.size(), 2u);
        EXPECT_EQ(columns[0].width, c.shown[0]);
        EXPECT_EQ(columns[1].width, c.shown[1]);
        Press(plat::IDCANCEL);
    }

    Open();
    CSettingsList* list = dialog->List();
    // Pages are stored by their index among the items, so opening these two is expected to store
    // {2, 5}.
    list->items[2]->expanded = true;
    list->items[5]->expanded = true;
    list->RebuildLines(false, false);
    Press(plat::IDCANCEL);
    EXPECT_EQ(LoadListExpansion(CSettingsDialog::kListKey), (std::vector<int32_t>{2, 5}));
    EXPECT_EQ(LoadListColumns(CSettingsDialog::kListKey).size(), 2u);
    Open();
    // Every page is checked, so one that opens without having been stored fails too.
    for (size_t i = 0; i < dialog->List()->items.size(); ++i)
        EXPECT_EQ(dialog->List()->items[i]->expanded, i == 2 || i == 5) << "page " << i;
    Press(plat::IDCANCEL);
}

// A right click on a colour row offers the colour commands; the exchange edits the working copy
// and reaches the live configuration with the next apply.
TEST_F(SettingsDialogTest, TheListsCommandsWorkOnTheWorkingCopy) {
    // This wrapper stays tied to the live colours, so reading it again later shows whether the
    // apply has reached them.
    CIVunaColoring live = m_config.getAppearance().getColoring();
    live.setStandardFg(0x111111);
    live.setStandardBg(0xEEEEEE);
    Open();
    CSettingsList* list = dialog->List();
    int64_t line = -1;
    // Opens one page at a time until the row turns up. A page without it is marked closed again,
    // and the next rebuild drops its lines, so the line number found fits the list as it stands
    // after the loop.
    for (size_t k = 0; k < list->items.size() && line < 0; ++k) {
        list->items[k]->expanded = true;
        list->RebuildLines(false, false);
        for (size_t n = 0; n < list->lines.size(); ++n)
            if (list->lines[n]->id == eSetting_StandardFg) line = int64_t(n);
        if (line < 0) list->items[k]->expanded = false;
    }
    ASSERT_GE(line, 0);
    list->RebuildLines(false, false);
    // The clicks below need a point inside the window, so the row is scrolled into view before its
    // rectangle is read.
    list->EnsureLineVisible(line, -1);
    list->SelectLine(line, 0, false, false);
    std::vector<uint32_t> offered;
    // Stands in for the user at the popup menu: it notes the ids on offer and returns the one to
    // run, so no menu waits for input.
    plat::SetMenuPopupChooser([&](plat::HMenu menu, plat::Point) -> uint32_t {
        for (int32_t i = 0; i < plat::GetMenuItemCount(menu); ++i)
            offered.push_back(plat::GetMenuItemID(menu, i));
        return ID_EXCHANGE_ALL_COLORS;
    });
    const plat::Rect row = list->GetLineRect(line, 0);
    // The point lies 20 pixels into the row and halfway down it, in the list's own coordinates, as
    // mouse messages carry them.
    const plat::LParam at = plat::MakeLParam(row.left + 20, row.top + row.Height() / 2);
    plat::SendMessage(list->GetHwnd(), plat::WM_RBUTTONDOWN, 0, at);
    plat::SendMessage(list->GetHwnd(), plat::WM_RBUTTONUP, 0, at);
    plat::test::Drain();
    EXPECT_NE(std::find(offered.begin(), offered.end(), ID_RESET_ALL_COLORS), offered.end());
    EXPECT_NE(std::find(offered.begin(), offered.end(), ID_EXCHANGE_ALL_COLORS), offered.end());
    const CIVunaColoring working = Working().getAppearance().getColoring();
    // The exchange swaps text and background: 0x111111 on 0xEEEEEE becomes 0xEEEEEE on 0x111111.
    EXPECT_EQ(working.getStandardFg(), 0xEEEEEE);
    EXPECT_EQ(live.getStandardFg(), 0x111111) << "the live colours wait for the apply";
    Press(plat::IDOK);
    EXPECT_EQ(live.getStandardFg(), 0xEEEEEE);
    EXPECT_EQ(live.getStandardBg(), 0x111111);
}

// Help opens the dialog's topic through the program's handler, and is disabled without one.
TEST_F(SettingsDialogTest, HelpOpensTheTopic) {
    Open();
    EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dialog->GetHwnd(), CSettingsDialog::kHelpId)));
    Press(plat::IDCANCEL);
    std::vector<std::u16string> topics;
    // Set while no dialog is open, so the next opening finds a handler and enables the button.
    SetDialogHelpHandler([&](std::u16string_view topic) { topics.emplace_back(topic); });
    Open();
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(dialog->GetHwnd(), CSettingsDialog::kHelpId)));
    Press(CSettingsDialog::kHelpId);
    // The help message takes the same way as the button, so the topic is expected twice.
    plat::SendMessage(dialog->GetHwnd(), plat::WM_HELP, 0, 0);
    EXPECT_EQ(topics, (std::vector<std::u16string>(2, CSettingsDialog::kHelpTopic)));
    Press(plat::IDCANCEL);
}

// A dialog made larger than the main window, closed, then opened over a smaller main window,
// comes back no larger than it and inside it.
TEST_F(SettingsDialogTest, StoredPlacementLargerThanTheMainWindowComesBackInsideIt) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<plat::Dialog>()> open;
    };
    // Each function makes a new dialog, as every case needs two: one to store a placement and one
    // to read it back. Both come as the common base class, so one loop body serves them.
    const Case cases[] = {
        {"Preferences",
         [this] {
             return std::make_unique<CSettingsDialog>(
                 m_config, nullptr, CSettingsDialog::Options{main.GetHwnd(), &host, nullptr});
         }},
        {"Alias settings",
         [this] {
             return std::make_unique<CNewAliasDialog>(CIStoredAliases(), nullptr,
                                                      CNewAliasDialog::Options{nullptr, main.GetHwnd()});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::MoveWindow(main.GetHwnd(), 100, 80, 1200, 800, true);
        std::unique_ptr<plat::Dialog> d = c.open();
        ASSERT_TRUE(d->Create(main.GetHwnd()));
        plat::test::Drain();
        // At 1500 x 1000 the dialog is larger than the main window of 1200 x 800 now and than the
        // 700 x 500 it gets below, so the stored size cannot be used as it is.
        plat::MoveWindow(d->GetHwnd(), 20, 10, 1500, 1000, true);
        // Sent directly because Press works on the fixture's own dialog, which this test leaves
        // empty.
        plat::SendMessage(d->GetHwnd(), plat::WM_COMMAND, plat::IDCANCEL, 0);
        d.reset();

        plat::MoveWindow(main.GetHwnd(), 300, 200, 700, 500, true);
        plat::test::Drain();
        d = c.open();
        ASSERT_TRUE(d->Create(main.GetHwnd()));
        plat::test::Drain();
        const plat::Rect m = plat::GetWindowRect(main.GetHwnd());
        const plat::Rect r = plat::GetWindowRect(d->GetHwnd());
        // Size and edges are checked separately, so a failure tells a dialog that was not shrunk
        // from one that was only put in the wrong place.
        EXPECT_LE(r.Width(), m.Width());
        EXPECT_LE(r.Height(), m.Height());
        EXPECT_GE(r.left, m.left);
        EXPECT_GE(r.top, m.top);
        EXPECT_LE(r.right, m.right);
        EXPECT_LE(r.bottom, m.bottom);
        plat::SendMessage(d->GetHwnd(), plat::WM_COMMAND, plat::IDCANCEL, 0);
    }
}

}  // namespace
}  // namespace vuna::test
