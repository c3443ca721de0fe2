/*
 * Sends toggle, rotation, favourite, help and filter commands to a running main frame and checks
 * that the setting, the check mark and the windows agree afterwards. Tests go through Command,
 * which sends the id and drains the queue, and read the result through Checked, Favorites,
 * ActiveName and ViewNames. Beeps are recorded by a hook for the whole fixture, while help, event
 * logs and opened documents get their hooks in the test that needs them. Work the frame puts off
 * needs more than draining: display changes wait for the test clock, and filtering is pumped until
 * it is done.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include "app/frame/docking/SimpleTabControl.h"
#include "config/AppConfigRoot.h"
#include "platform/controls/MessageBox.h"
#include "platform/core/MenuConstants.h"
#include "platform/core/Messages.h"
#include "platform/shell/HelpViewer.h"
#include "platform/shell/Shell.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"
#include "views/FakeEventSource.h"
#include "views/SysLogReader.h"
#include "views/ViewMessages.h"

namespace vuna {
namespace {

// Number of the frame timer that renews the views after a display toggle; it is used to ask
// whether that timer is running.
constexpr uint32_t kTimerUpdateAllViews = 4;

// A pane that records the words of changed settings the frame sends.
class SettingsRecorder : public plat::Window {
public:
    // One entry for each message received, in order, so a renewal sent twice shows up as two
    // entries.
    std::vector<plat::WParam> words;
    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam,
                              plat::LResult& result, uint32_t) override {
        // Other messages are reported as not handled and take their usual way.
        if (msg != UpdateViewSettingsMessageId()) return false;
        words.push_back(wParam);
        result = 1;
        return true;
    }
};

// Adds beep recording and short forms of the common steps to the main frame fixture, and clears
// the hooks that its tests may have set.
class MainFrameTogglesTest : public test::MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        plat::SetMessageBeepHook([this](uint32_t type) { beeps.push_back(type); });
    }
    void TearDown() override {
        // The base is torn down first, so a beep during that time is still recorded; beeps belongs
        // to this object and is alive until after TearDown.
        MainFrameFixture::TearDown();
        plat::SetMessageBeepHook({});
        plat::HelpViewer::SetTestHook({});
        plat::Shell::SetOpenDocumentHook({});
        SysLogReader::SetSourceFactory({});
    }
    CIAppConfig Config() { return config::GetAppConfigRoot(); }
    // The command itself runs during the send; draining then handles the messages it left in the
    // queue. The test clock does not move, so timers started by the command stay pending.
    void Command(uint32_t id) {
        plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, id, 0);
        plat::test::Drain();
    }
    // Check marks are worked out on update, so the states are refreshed before one is read. An id
    // without a state also gives false, which means that a false result alone does not prove the
    // command exists.
    bool Checked(uint32_t id) {
        m_frame->UpdateCommandStates(false);
        const plat::UpdateUi::State* state = m_frame->CommandUi().UIGetState(id);
        return state && state->checked;
    }
    // Paths in the order of the menu, where index 0 is the favourite used last.
    std::vector<std::u16string> Favorites() {
        std::vector<std::u16string> paths;
        for (const RecentDocumentList::Entry& e : m_frame->FavoriteFiles().Entries()) paths.push_back(e.path);
        return paths;
    }
    // File name without its folder, or an empty string when no view is active.
    std::u16string ActiveName() {
        CFileView* view = m_frame->GetActiveView(false);
        return view ? FileSystem::getFileName(view->GetLogView()->GetFilePath()) : u"";
    }
    std::vector<std::u16string> ViewNames() {
        std::vector<std::u16string> names;
        for (CFileView* view : m_frame->Views())
            names.push_back(FileSystem::getFileName(view->GetLogView()->GetFilePath()));
        return names;
    }
    // Types of the beeps sounded so far, oldest first.
    std::vector<uint32_t> beeps;
};

// A stored favourite opens and goes to the front; a number past the list beeps; the tool-bar
// toggle twice leaves the favourites as they were; a "&" in a path shows as written.
TEST_F(MainFrameTogglesTest, FavoriteFiles) {
    const std::u16string a = Orvik::fromUtf8(WriteLog("a.log", 5));
    const std::u16string b = Orvik::fromUtf8(WriteLog("b&c.log", 5));
    ::RecentSettings* recent = Config().getRecentSettings().get();
    // The favourites go into the configuration before Start, because the frame fills its list from
    // there.
    for (const std::u16string& path : {a, b}) {
        CIRecentFileSetting entry(recent->AddNewFavorites(), false);
        entry.setFilePath(path.c_str());
    }
    Start();
    ASSERT_EQ(Favorites(), (std::vector<std::u16string>{a, b}));
    const plat::HMenu popup = m_frame->FavoriteFiles().GetMenu();
    ASSERT_TRUE(popup);
    EXPECT_NE(plat::GetMenuString(popup, 1, plat::MF_BYPOSITION).find(u"b&&c.log"), std::u16string::npos)
        << "a lone \"&\" would underline the next letter instead of showing";

    // The ids count from 33015 for the first favourite, so adding 1 picks the second, b. Opening
    // it moves it ahead of a.
    Command(33015 + 1);
    ASSERT_EQ(m_frame->Views().size(), 1u);
    EXPECT_EQ(m_frame->Views()[0]->GetLogView()->GetFilePath(), b);
    EXPECT_EQ(Favorites(), (std::vector<std::u16string>{b, a}));
    EXPECT_TRUE(beeps.empty());
    // Index 5 in a list of two has no entry: the command must beep once and open nothing.
    Command(33015 + 5);
    EXPECT_EQ(beeps, (std::vector<uint32_t>{plat::MB_ICONERROR}));
    EXPECT_EQ(m_frame->Views().size(), 1u);

    // The open view is b: toggled off and on again, the list holds the same files.
    Command(103);
    // The toggle acts on the active view's file. Removing b leaves only a, and adding it again
    // puts it in front, which is where it was before, so the order is restored as well.
    EXPECT_EQ(Favorites(), (std::vector<std::u16string>{a}));
    EXPECT_FALSE(Checked(103));
    Command(103);
    EXPECT_EQ(Favorites(), (std::vector<std::u16string>{b, a}));
    EXPECT_TRUE(Checked(103));
    EXPECT_EQ(recent->GetFavoritesCount(), 2u) << "the stored list follows";
}

// The display toggles change their setting and check and renew the views once through the
// frame's timer, with the word of what changed; the quick-selection toggles change their
// settings and checks.
TEST_F(MainFrameTogglesTest, DisplayAndQuickSelectionToggles) {
    Start({Orvik::fromUtf8(WriteLog("a.log", 20))});
    SettingsRecorder pane;
    ASSERT_TRUE(pane.Create(m_frame->PaneDockFrame().GetHwnd(), {0, 0, 20, 20}, u"", plat::WS_CHILD));
    // Registers the recorder as a pane window, so the frame sends it the same settings message as
    // its own panes.
    m_frame->SetPaneWindow(6, pane.GetHwnd());
    CIAppearance appearance = Config().getAppearance();
    struct Display {
        uint32_t id;
        bool (CIAppearance::*get)() const;
        plat::WParam word;
        // An odd number of presses flips the setting and an even one brings it back. Three presses
        // must still lead to a single renewal, and so must two, although the setting ends where it
        // began.
        int presses;
    };
    const Display displays[] = {
        {32796, &CIAppearance::getShowLineNumbers, 16, 3},
        {32949, &CIAppearance::getShowDeltaTimeStamps, 8, 1},
        {33221, &CIAppearance::getIpHighlighting, 4, 2},
    };
    for (const Display& d : displays) {
        SCOPED_TRACE(d.id);
        const bool before = (appearance.*d.get)();
        // Drops the word of the previous toggle, so that the final comparison sees only this one.
        pane.words.clear();
        for (int i = 0; i < d.presses; ++i) Command(d.id);
        EXPECT_TRUE(pane.words.empty()) << "renewed by the timer, not at once";
        EXPECT_EQ((appearance.*d.get)(), d.presses % 2 ? !before : before);
        EXPECT_EQ(Checked(d.id), (appearance.*d.get)());
        // A positive period means the timer is running; without this check a missing renewal could
        // not be told from a timer that was not started.
        ASSERT_GT(m_frame->FrameTimerPeriod(kTimerUpdateAllViews), 0);
        plat::test::Clock().Advance(100);
        plat::test::Drain();
        // Exactly one word, however often the command was sent: the presses before the timer fires
        // are merged.
        EXPECT_EQ(pane.words, (std::vector<plat::WParam>{d.word}));
    }

    struct Quick {
        uint32_t id;
        bool (CIAppConfig::*get)() const;
    };
    const Quick quicks[] = {{33150, &CIAppConfig::getBroadcastQuickSelects},
                            {33151, &CIAppConfig::getQuickSelectImmediateFind},
                            {33152, &CIAppConfig::getQuickSelectExtendedDoubleClick}};
    CIAppConfig config = Config();
    for (const Quick& q : quicks) {
        SCOPED_TRACE(q.id);
        const bool before = (config.*q.get)();
        Command(q.id);
        EXPECT_EQ((config.*q.get)(), !before);
        EXPECT_EQ(Checked(q.id), !before);
    }
    // "Find in all views" counts only with the two it builds on.
    config.setBroadcastQuickSelects(true);
    // With either of the two settings off, the check mark would not have to follow the stored
    // value, so both are turned on before 33153 is tested.
    config.setQuickSelectImmediateFind(true);
    const bool everywhere = config.getQuickSelectFindEverywhere();
    Command(33153);
    EXPECT_EQ(config.getQuickSelectFindEverywhere(), !everywhere);
    EXPECT_EQ(Checked(33153), !everywhere);
    // The frame gives up the handle before the window is destroyed, so it is not left with a pane
    // that no longer exists.
    m_frame->SetPaneWindow(6, {});
    plat::DestroyWindow(pane.GetHwnd());
}

// The status bar hides and shows with the frame laid out again; "Show tabs" hides the tab bars
// of the views and of the panes.
TEST_F(MainFrameTogglesTest, StatusBarAndTabs) {
    Start({Orvik::fromUtf8(WriteLog("a.log", 20))});
    const plat::Hwnd bar = m_frame->StatusBar()->GetHwnd();
    ASSERT_TRUE(plat::IsWindowVisible(bar));
    // Read anew on each call, as the edge moves whenever the frame is laid out again. Screen
    // coordinates grow downwards, so a larger bottom means a taller area.
    const auto panesBottom = [&] { return plat::GetWindowRect(m_frame->PaneDockFrame().GetHwnd()).bottom; };
    const int32_t withBar = panesBottom();
    Command(59393);
    EXPECT_FALSE(plat::IsWindowVisible(bar));
    EXPECT_FALSE(Checked(59393));
    EXPECT_GT(panesBottom(), withBar) << "the panes take the bar's room";
    Command(59393);
    EXPECT_TRUE(plat::IsWindowVisible(bar));
    EXPECT_TRUE(Checked(59393));
    EXPECT_EQ(panesBottom(), withBar);

    // Tab bars sit in the leaves of the dock tree, and a leaf may have none, so null strips are
    // left out.
    const auto strips = [&](DockFrame& root) {
        std::vector<SimpleTabControl*> found;
        for (DockFrame* leaf : root.CollectLeaves())
            if (SimpleTabControl* strip = leaf->GetStrip()) found.push_back(strip);
        return found;
    };
    // Without at least one strip on each side, the loops below would run zero times and pass
    // without checking anything.
    ASSERT_FALSE(strips(m_frame->ViewDockFrame()).empty());
    ASSERT_FALSE(strips(m_frame->PaneDockFrame()).empty());
    Command(33179);
    EXPECT_FALSE(Config().getShowTabs());
    EXPECT_FALSE(Checked(33179));
    for (DockFrame* root : {&m_frame->ViewDockFrame(), &m_frame->PaneDockFrame()})
        for (SimpleTabControl* strip : strips(*root)) EXPECT_FALSE(strip->GetShowTabs());
    Command(33179);
    for (DockFrame* root : {&m_frame->ViewDockFrame(), &m_frame->PaneDockFrame()})
        for (SimpleTabControl* strip : strips(*root)) EXPECT_TRUE(strip->GetShowTabs());
}

// Rotation moves every view one place and the focus with it; the view list follows the tabs.
TEST_F(MainFrameTogglesTest, RotateViews) {
    Start({Orvik::fromUtf8(WriteLog("a.log", 5)), Orvik::fromUtf8(WriteLog("b.log", 5)),
           Orvik::fromUtf8(WriteLog("c.log", 5))});
    ASSERT_EQ(ViewNames(), (std::vector<std::u16string>{u"a.log", u"b.log", u"c.log"}));
    // The middle view is made active, so that a neighbour exists on both sides and moving left or
    // right gives different results.
    m_frame->ActivateViewAtLine(m_frame->Views()[1]->GetHwnd(), -1);
    plat::test::Drain();
    ASSERT_EQ(ActiveName(), u"b.log");
    struct Case {
        uint32_t id;
        std::vector<std::u16string> order;
        std::u16string active;
    };
    // The cases build on one another, each starting from the order and focus the one before left.
    // The focus goes by the old order: in c, a, b with c active, the view before c wraps round to
    // b, and b is active once the order is a, b, c.
    const Case cases[] = {
        // Left: towards the end, the last first; the focus to the view after the active one.
        {33040, {u"c.log", u"a.log", u"b.log"}, u"c.log"},
        // Right: towards the front; the focus to the view before the active one (the last).
        {33041, {u"a.log", u"b.log", u"c.log"}, u"b.log"},
        {33041, {u"b.log", u"c.log", u"a.log"}, u"a.log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Command(c.id);
        EXPECT_EQ(ViewNames(), c.order);
        std::vector<std::u16string> tabs;
        for (const std::u16string& caption : TabCaptions()) tabs.push_back(caption);
        // The captions are compared too, since the list of views and the tabs are separate and
        // must turn together.
        EXPECT_EQ(tabs, c.order);
        EXPECT_EQ(ActiveName(), c.active);
    }
}

// With a single view the next and the previous one are the view itself, so both rotations must
// keep the list and the focus.
TEST_F(MainFrameTogglesTest, OneViewStaysInPlace) {
    Start({Orvik::fromUtf8(WriteLog("a.log", 5))});
    for (const uint32_t id : {33040u, 33041u}) {
        Command(id);
        EXPECT_EQ(ViewNames(), (std::vector<std::u16string>{u"a.log"}));
        EXPECT_EQ(ActiveName(), u"a.log");
    }
}

// F1 asks the help viewer for the two topics in order; the event-log commands open views of
// kind 3 under their names; "What's new..." hands only a web address to the desktop.
TEST_F(MainFrameTogglesTest, HelpEventLogsAndWhatsNew) {
    std::vector<std::u16string> topics;
    plat::HelpViewer::SetTestHook([&](std::u16string_view, std::u16string_view topic) {
        topics.emplace_back(topic);
        return true;
    });
    std::vector<std::u16string> sources;
    // The event-log commands read from this source, so the test does not depend on the logs of the
    // system it runs on.
    SysLogReader::SetSourceFactory([&](const std::u16string& selection) -> std::unique_ptr<EventSource> {
        sources.push_back(selection);
        return std::make_unique<FakeEventSource>();
    });
    std::vector<std::u16string> opened;
    plat::Shell::SetOpenDocumentHook([&](std::u16string_view target) {
        opened.emplace_back(target);
        return true;
    });
    const std::string help = m_temp / "help";
    // Help is disabled for a folder without pages, so a page is written before the folder is
    // handed to the frame.
    test::WriteFile(help + "/Files/index.html", "<html></html>");
    Start();
    m_frame->SetHelpFolder(Orvik::fromUtf8(help));
    Command(57670);
    // A single command asks for two topics, and their order counts: the second request comes last
    // and decides what the viewer shows.
    EXPECT_EQ(topics, (std::vector<std::u16string>{u"::/Files/A8A5C50F4CAD394A875A0B68E6B1FCDE.html",
                                                   u"::/Files/62BCA23EDAF1184D90FDAA1DC9B8DBC6.html"}));

    struct Log {
        uint32_t id;
        std::u16string name;
    };
    const Log logs[] = {{32977, u"System"}, {32978, u"Application"}, {32979, u"Setup"}, {32980, u"Security"}};
    for (const Log& log : logs) {
        SCOPED_TRACE(log.id);
        const size_t before = m_frame->Views().size();
        Command(log.id);
        // Each command has to add one view at the end of the list, which is why the last entry is
        // the one examined.
        ASSERT_EQ(m_frame->Views().size(), before + 1);
        const CLargeFileView* view = m_frame->Views().back()->GetLogView();
        EXPECT_EQ(view->GetRecentFile().getType(), CFileView::kTypeSysLog);
        // An event log has no file behind it; its name stands in the path field instead.
        EXPECT_EQ(std::u16string(view->GetRecentFile().getFilePath()), log.name);
    }

    Command(32940);
    EXPECT_EQ(opened, (std::vector<std::u16string>{std::u16string(CMainFrame::ChangeLogAddress())}));
    EXPECT_TRUE(CMainFrame::ChangeLogAddress().starts_with(u"http"));
}

// A stored filter reaches every view and its gallery entry comes first; none brings every view
// back to its own file. A stored highlight set the same.
TEST_F(MainFrameTogglesTest, StoredFiltersReachEveryView) {
    Start({Orvik::fromUtf8(WriteLog("a.log", 30)), Orvik::fromUtf8(WriteLog("b.log", 30))});
    CIGallery gallery = Config().getGallery();
    // Created first, so this entry holds index 0 and "sevens" index 1. Applying "sevens" must then
    // visibly change the order.
    gallery.createFilter().setName(u"other");
    CIStoredContentFilter filter = gallery.createFilter();
    filter.setName(u"sevens");
    CIFilterSetting entry = filter.createFilterSetting();
    entry.setActive(true);
    entry.getStartMatch().setExpression(u"line 7");
    ASSERT_EQ(std::u16string(gallery.getFilterAt(0).getName()), u"other");
    // Both logs are written with 30 lines, so the count of the first view serves for both.
    const int64_t lines = m_frame->Views()[0]->GetLogView()->GetLineCount();
    const auto allIn = [&](int32_t state) {
        return std::all_of(m_frame->Views().begin(), m_frame->Views().end(),
                           [&](CFileView* v) { return v->GetLogView()->GetContentState() == state; });
    };
    m_frame->ApplyStoredContentFilter(filter);
    // Filtering goes on after the call returns, so messages are pumped until both views report the
    // filtered state. Line counts read earlier could still be the old ones.
    ASSERT_TRUE(PumpUntil([&] { return allIn(CLargeFileView::kContentFiltered); }));
    EXPECT_EQ(std::u16string(gallery.getFilterAt(0).getName()), u"sevens");
    for (CFileView* view : m_frame->Views()) EXPECT_NE(view->GetLogView()->GetLineCount(), lines);
    // An empty filter object means no filter. State 0 and the original line count together show
    // that the views are back on their own files.
    m_frame->ApplyStoredContentFilter(CIStoredContentFilter());
    ASSERT_TRUE(PumpUntil([&] { return allIn(0); }));
    for (CFileView* view : m_frame->Views()) EXPECT_EQ(view->GetLogView()->GetLineCount(), lines);

    gallery.createHighlightFilter().setName(u"first");
    CIStoredHighlightFilter set = gallery.createHighlightFilter();
    set.setName(u"second");
    m_frame->ApplyStoredHighlightFilter(set);
    for (CFileView* view : m_frame->Views())
        EXPECT_EQ(view->GetLogView()->GetHighlightFilter().get(), set.get());
    EXPECT_EQ(std::u16string(gallery.getHighlightFilterAt(0).getName()), u"second");
}

// Without help pages Help is shown disabled, not enabled and silent.
TEST_F(MainFrameTogglesTest, HelpIsDisabledWithoutItsPages) {
    Start();
    m_frame->SetHelpFolder(Orvik::fromUtf8(m_temp / "nohelp"));
    // The enabled state is worked out on update, so the new folder has an effect only after this
    // call.
    m_frame->UpdateCommandStates(false);
    const plat::UpdateUi::State* state = m_frame->CommandUi().UIGetState(57670);
    // An unknown command has no state at all, which must not be taken for a disabled one.
    ASSERT_TRUE(state);
    EXPECT_FALSE(state->enabled);
}

}  // namespace
}  // namespace vuna
