/*
 * Tests how the frame decides what to do with messages, keys, timers and commands. The walk of a
 * message table is tried on a small window with its own table; after that the real frame is driven
 * by sent messages, by keys given to the loop's filter and by a test clock that is moved by hand.
 * Posted messages are handled when the queue is drained, so checks usually follow a drain. The
 * timer and command state tests share the filter fixture, which clears key bindings and records
 * macro names instead of running macros. Commands are given by number, as the frame's own table
 * has them.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "MainFrameSupport.h"
#include "app/KeyBindings.h"
#include "app/MacroRuntime.h"
#include "app/ProcessState.h"
#include "app/frame/CommandStates.h"
#include "app/frame/CommandTable.h"
#include "platform/windows/AcceleratorTable.h"
#include "platform/core/BarConstants.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlStyles.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "platform/windows/Menu.h"
#include "platform/core/MenuConstants.h"
#include "orvik/CritSect.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/MessagePump.h"
#include "platform/windows/UiWaitEvent.h"
#include "platform/core/Notifications.h"
#include "platform/QtBridge.h"
#include "platform/core/ToolTipInfo.h"
#include "views/CFileView.h"
#include "views/CLargeFileView.h"

namespace vuna::test {
namespace {

// ---- the walk of a table, on a window of its own ----

constexpr plat::MsgId kFirst = 0x0401, kOuter = 0x0402, kInner = 0x0403;

// Each handler logs its name and returns a number of its own, so the log gives the order of the
// calls and the result tells whose answer won.
class MapWindow : public plat::Window {
public:
    std::vector<std::string> log;
    bool firstClears = false;

    // Classic entries report through the call record: with handled false the walk goes on to the
    // next entry for the same message, here Second.
    plat::LResult First(MapCall& call) {
        log.push_back("first");
        call.handled = !firstClears;
        return 1;
    }
    plat::LResult Second(MapCall&) {
        log.push_back("second");
        return 2;
    }
    // The inner message is sent, not posted, so its whole dispatch runs and ends in the middle of
    // this handler.
    plat::LResult Outer(MapCall&) {
        log.push_back("outer");
        plat::SendMessage(GetHwnd(), kInner, 0, 0);
        return 3;
    }
    // Clears the window's handled flag while Outer is still running. If the two dispatches shared
    // that flag, Outer would look unhandled too and the walk would go on to Late.
    plat::LResult Inner(MapCall&) {
        log.push_back("inner");
        SetMsgHandled(false);
        return 0;
    }
    // Listed behind Outer for the same message, so it runs only if Outer counts as unhandled. Its
    // answer 4 would then replace Outer's 3.
    plat::LResult Late(MapCall&) {
        log.push_back("late");
        return 4;
    }

    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t mapId) override {
        using E = MapEntry<MapWindow>;
        // The order matters: two entries for kFirst and two for kOuter, and the later of each pair
        // must wait for the earlier one to decline.
        static const E entries[] = {
            {MapMatch::Message, MapFlag::Classic, kFirst, kFirst, nullptr, {}, &MapWindow::First, "First"},
            {MapMatch::Message, MapFlag::Classic, kFirst, kFirst, nullptr, {}, &MapWindow::Second, "Second"},
            {MapMatch::Message, MapFlag::Cracked, kOuter, kOuter, nullptr, {}, &MapWindow::Outer, "Outer"},
            {MapMatch::Message, MapFlag::Cracked, kInner, kInner, nullptr, {}, &MapWindow::Inner, "Inner"},
            {MapMatch::Message, MapFlag::Classic, kOuter, kOuter, nullptr, {}, &MapWindow::Late, "Late"},
        };
        static const MessageTable<MapWindow> table(entries);
        // The table belongs to map 0. A request for another map is left unhandled.
        if (mapId != 0) return false;
        return table.Walk(*this, msg, wParam, lParam, result);
    }
};

// Sends a message per case and compares both the answer and the order of the handlers. When First
// declines, the log reads first, second, and the result is Second's 2.
TEST(MessageTableTest, ClassicFlagLetsTheNextEntryRunAndNestedCrackedDispatchKeepsTheOuterFlag) {
    MapWindow window;
    ASSERT_TRUE(window.Create({}, {0, 0, 50, 50}, u"map"));
    struct Case {
        plat::MsgId msg;
        bool firstClears;
        plat::LResult result;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {kFirst, false, 1, {"first"}},
        {kFirst, true, 2, {"first", "second"}},
        // The inner handler clears its own flag; the outer one stays handled and Late never runs.
        {kOuter, false, 3, {"outer", "inner"}},
    };
    for (const Case& c : cases) {
        window.log.clear();
        window.firstClears = c.firstClears;
        EXPECT_EQ(plat::SendMessage(window.GetHwnd(), c.msg, 0, 0), c.result) << c.msg;
        EXPECT_EQ(window.log, c.log) << c.msg;
    }
    plat::DestroyWindow(window.GetHwnd());
}

// ---- the frame's own table ----

using FrameCommandTableTest = MainFrameFixture;

// Looks a message up without running any handler. The candidates are indexes into the entries, and
// the first of them is the one that gets its chance first. With none found the empty string comes
// back, which fails a comparison with a name.
const char* FirstHandler(plat::MsgId msg, plat::WParam wParam, plat::LParam lParam = 0) {
    const auto& table = CMainFrame::MessageMapTable();
    const auto found = table.Candidates(msg, wParam, lParam);
    return found.empty() ? "" : table.Entries()[found.front()].handlerName;
}

// The first half reads the static table and needs no running frame. The second half starts the
// frame and calls its message procedure directly, so that the handled flag itself can be checked.
TEST_F(FrameCommandTableTest, CommandsReachTheirHandlersInTableOrder) {
    struct Case {
        uint32_t id;
        const char* handler;
    };
    // The view's keys (Esc, Ctrl+C, C, D, W, Ctrl+A) go to the view commands; the rest to the frame.
    const Case cases[] = {
        {32838, "OnViewCommand"},
        {57634, "OnViewCommand"},
        {32959, "OnViewCommand"},
        {32954, "OnViewCommand"},
        {33080, "OnViewCommand"},
        {32842, "OnViewCommand"},
        {33147, "OnViewCommand"},
        {32891, "OnViewCommand"},
        {33259, "OnViewCommand"},
        {57665, "OnAppExit"},
        {57601, "OnMapFileOpen"},
        {33004, "OnStopMacro"},
        {33223, "OnSharedMenuCommand"},
        {33242, "OnSharedMenuCommand"},
        {57616, "OnMapRecentFile"},
        // Keys of commands the program does not have: they say so.
        {57600, "OnNotAvailableYet"},
        {57637, "OnNotAvailableYet"},
        // No entry: the chained maps only.
        {57612, "ChainUpdateUi"},
    };
    // The id goes in as the whole wParam, so its high word, the notification code, is 0 as for a
    // menu command. The names are compared as text, not as pointers.
    for (const Case& c : cases) EXPECT_STREQ(FirstHandler(plat::WM_COMMAND, c.id), c.handler) << c.id;

    const auto& table = CMainFrame::MessageMapTable();
    // The number of a registered message is known only at run time. Other entries can be
    // candidates for it as well, so the count is limited to those that match by registration.
    const plat::MsgId toolbarClick = plat::RegisterWindowMessage(u"UserToolbar::ToolbarClick");
    size_t toolbarEntries = 0;
    for (size_t i : table.Candidates(toolbarClick, 0, 0))
        toolbarEntries += table.Entries()[i].match == MapMatch::Registered;
    EXPECT_EQ(toolbarEntries, 2u);

    Start();
    const plat::Hwnd frame = m_frame->GetHwnd();
    plat::LResult result = 0;
    // No file is open at this point, and this command is taken all the same.
    EXPECT_TRUE(m_frame->ProcessWindowMessage(frame, plat::WM_COMMAND, 33147, 0, result, 0));
    EXPECT_FALSE(m_frame->ProcessWindowMessage(frame, plat::WM_COMMAND, 57612, 0, result, 0))
        << "an unlisted command goes to the default procedure";
    // Select all belongs to a focused view: without one it goes on.
    EXPECT_FALSE(m_frame->ProcessWindowMessage(frame, plat::WM_COMMAND, 32842, 0, result, 0));
    // The last argument asks for map 1. None of these messages may be taken there, although map 0
    // handles the erase just below.
    for (const plat::MsgId msg : {plat::WM_ERASEBKGND, plat::WM_TIMER, plat::WM_COMMAND, plat::WM_KEYDOWN})
        EXPECT_FALSE(m_frame->ProcessWindowMessage(frame, msg, 57601, 0, result, 1)) << msg;
    EXPECT_TRUE(m_frame->ProcessWindowMessage(frame, plat::WM_ERASEBKGND, 0, 0, result, 0));
    EXPECT_EQ(result, 1);
}

// The frame's own size handler must leave the message unhandled, because the layout that stretches
// the splitter runs behind it. The procedure is called directly to see that false; a sent message
// would just go on to the default handling.
TEST_F(FrameCommandTableTest, SizeAlwaysGoesOnToTheFrameLayout) {
    Start();
    const plat::Hwnd frame = m_frame->GetHwnd();
    plat::LResult result = 0;
    plat::MoveWindow(frame, 10, 10, 700, 500, true);
    plat::test::Drain();
    const plat::Hwnd splitter = m_frame->Splitter().GetHwnd();
    EXPECT_EQ(plat::GetClientRect(splitter).Width(), plat::GetClientRect(frame).Width());
    // The size passed is 0 by 0. If the layout followed it, the splitter would shrink to nothing,
    // so the width compared below has to be unchanged.
    EXPECT_FALSE(m_frame->ProcessWindowMessage(frame, plat::WM_SIZE, plat::SIZE_MINIMIZED, 0, result, 0));
    EXPECT_EQ(plat::GetClientRect(splitter).Width(), plat::GetClientRect(frame).Width())
        << "a minimised frame keeps its layout";
    EXPECT_FALSE(m_frame->ProcessWindowMessage(frame, plat::WM_SIZE, 0, 0, result, 0));
}

// The close is posted before the loop starts, so the loop finds it, the frame goes, and Run
// returns with the quit code 1. ExitCode then turns that 1 into 0.
TEST_F(FrameCommandTableTest, DestroyEndsTheLoopWithTheFrameBaseQuitCode) {
    Start();
    plat::PostMessage(m_frame->GetHwnd(), plat::WM_CLOSE, 0, 0);
    EXPECT_EQ(m_loop.Run(), 1);
    EXPECT_FALSE(m_frame->IsWindow());
    EXPECT_EQ(ProcessState::ExitCode(1), 0) << "what the program returns after its frame went";
}

TEST_F(FrameCommandTableTest, ToolBarTipsShowTheSecondLineOfTheCommandPrompt) {
    Start();
    plat::ToolBar& bar = m_frame->ToolBar();
    ASSERT_TRUE(bar.IsWindow());
    // The pointer rests over the bar.
    plat::WidgetOf(bar.GetHwnd())->setAttribute(Qt::WA_UnderMouse, true);
    struct Case {
        uint32_t id;
        std::u16string tip;
    };
    const Case onTheBar[] = {
        {103, u"Toggle favorite state (add/remove to favorites)"},
        {57601, u"Open..."},
    };
    for (const Case& c : onTheBar) {
        SCOPED_TRACE(c.id);
        plat::Rect rect;
        // Takes the command id rather than an index and returns 1 when the button was found, so a
        // wrong id stops the test here.
        ASSERT_EQ(plat::SendMessage(bar.GetHwnd(), plat::TB_GETRECT, c.id, plat::LParam(&rect)), 1);
        // Ends the hover of the case before, so the next button starts its own wait for a tip.
        plat::SendMessage(bar.GetHwnd(), plat::WM_MOUSELEAVE, 0, 0);
        plat::SendMessage(bar.GetHwnd(), plat::WM_MOUSEMOVE, 0,
                          plat::PackPoint({rect.left + 2, rect.top + 2}));
        // Moves the test clock past the tip's delay without really waiting.
        plat::test::Clock().Advance(500);
        EXPECT_EQ(bar.TipText(), c.tip);
    }
    // The frame answers any tip's question, through the rebar or not.
    const Case asked[] = {
        {32891, u"Open windows dialog"},
        {1, u""},
    };
    for (const Case& c : asked) {
        // Asks as a tip would, but by way of the rebar, which has to hand the question on to the
        // frame. Id 1 has no prompt, and its text must be empty.
        plat::NmTtDispInfo info;
        info.hdr = {bar.GetHwnd(), c.id, plat::TTN_GETDISPINFO};
        plat::SendMessage(m_frame->ReBarWindow(), plat::WM_NOTIFY, 0, plat::LParam(&info));
        EXPECT_EQ(info.text, c.tip) << c.id;
    }
}

// ---- the message filter ----

// A window that records the messages it gets.
class Recorder : public plat::Window {
public:
    std::vector<std::pair<plat::MsgId, plat::WParam>> got;
    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam,
                              plat::LResult& result, uint32_t) override {
        // Takes just these two messages and leaves the rest to the default handling, so the window
        // is created and destroyed as usual.
        if (msg == plat::WM_COMMAND || msg == plat::WM_KEYDOWN) got.emplace_back(msg, wParam);
        result = 0;
        return msg == plat::WM_COMMAND || msg == plat::WM_KEYDOWN;
    }
};

class FrameFilterTest : public MainFrameFixture {
protected:
    // Starts from no bindings and no held keys, so a test sees just what it binds and presses
    // itself.
    void SetUp() override {
        MainFrameFixture::SetUp();
        ClearKeyBindings();
        plat::ResetKeyState();
        // Accelerators would otherwise ask for the real keyboard. A negative key state means that
        // the key is down, so they now see the keys the test sets.
        plat::SetAcceleratorKeyState([](uint32_t vk) { return plat::GetKeyState(vk) < 0; });
        // Records the macro's name instead of running it. The function keeps a pointer to this
        // fixture.
        MacroRuntime::SetRunner([this](const std::u16string& name) { ran.push_back(name); });
    }
    // Undoes the setup in reverse order. The runner must go while the fixture is alive, since it
    // writes into the fixture's list.
    void TearDown() override {
        MacroRuntime::SetRunner({});
        plat::SetAcceleratorKeyState(nullptr);
        plat::ResetKeyState();
        ClearKeyBindings();
        MainFrameFixture::TearDown();
    }
    // The filter's answer to a key-down at the window with the modifiers held.
    bool Press(plat::Hwnd target, uint32_t vk, bool ctrl = false, bool alt = false, bool shift = false) {
        // All three modifiers are set on each call, so one that is not asked for is released.
        plat::SetKeyDown(plat::VK_CONTROL, ctrl);
        plat::SetKeyDown(plat::VK_MENU, alt);
        plat::SetKeyDown(plat::VK_SHIFT, shift);
        // Windows reports a key with Alt as WM_SYSKEYDOWN, but with Ctrl and Alt together as
        // WM_KEYDOWN, and the filter has to be given the same.
        plat::Msg msg{target, alt && !ctrl ? plat::WM_SYSKEYDOWN : plat::WM_KEYDOWN, vk, 0};
        // The message goes through the filter and is not dispatched afterwards. What a window
        // receives therefore comes from the filter, and false means that the key would go on to
        // its target.
        const bool taken = plat::MessageLoop::Current()->PreTranslateMessage(msg);
        // Work the filter posted is handled here, while the modifiers still count as held.
        plat::test::Drain();
        plat::ResetKeyState();
        return taken;
    }
    // The macros in the order they were started, without the "Macros." in front: the binding of
    // Macros.Four shows up as Four.
    std::vector<std::u16string> ran;
};

// The key is pressed at a child of the dialog. The filter answers false, so the key is not used
// up, and still the dialog has received the cancel command.
TEST_F(FrameFilterTest, EscapeInTheWindowListClosesItAndStillReachesTheControl) {
    Start();
    Recorder dialog, control;
    ASSERT_TRUE(dialog.Create(m_frame->GetHwnd(), {0, 0, 100, 100}, u"Windows", plat::WS_POPUP));
    ASSERT_TRUE(control.Create(dialog.GetHwnd(), {0, 0, 20, 20}, u"", plat::WS_CHILD));
    m_frame->SetWindowListDialog(dialog.GetHwnd());
    EXPECT_FALSE(Press(control.GetHwnd(), plat::VK_ESCAPE));
    const std::vector<std::pair<plat::MsgId, plat::WParam>> cancel = {{plat::WM_COMMAND, plat::IDCANCEL}};
    EXPECT_EQ(dialog.got, cancel);
    // Unregistered before it is destroyed, so the frame is not left with the handle of a dead
    // window.
    m_frame->SetWindowListDialog({});
    plat::DestroyWindow(dialog.GetHwnd());
}

// A modeless dialog that records its commands, in the window list's place.
class CommandDialog : public plat::Dialog {
public:
    // The template is needed for the base, before the members of this class exist, which is why it
    // comes from a static function.
    CommandDialog() : plat::Dialog(Template()) {}
    std::vector<int> commands;
    // Notes the command id from the low word and returns false, so the dialog's own handling still
    // follows.
    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam, plat::LResult&,
                              uint32_t) override {
        if (msg == plat::WM_COMMAND) commands.push_back(plat::LoWord(wParam));
        return false;
    }

private:
    static plat::DialogTemplate Template() {
        plat::DialogTemplate t;
        t.title = u"Windows";
        t.style = plat::WS_POPUP | plat::WS_CAPTION;
        t.rect = plat::Rect::FromSize(0, 0, 120, 60);
        // The default button style is what makes Enter choose this button, including when the key
        // goes to the dialog window itself.
        t.items.push_back({u"Button",
                           u"Activate",
                           plat::IDOK,
                           plat::WS_TABSTOP | plat::BS_DEFPUSHBUTTON,
                           0,
                           plat::Rect::FromSize(5, 5, 50, 14),
                           {}});
        t.items.push_back({u"Button",
                           u"Close",
                           plat::IDCANCEL,
                           plat::WS_TABSTOP,
                           0,
                           plat::Rect::FromSize(60, 5, 50, 14),
                           {}});
        return t;
    }
};

// Enter is taken when the dialog is registered and the key belongs to it, and then arrives as the
// default button's command. With the same dialog unregistered, or with a target outside it, the
// key goes on and no command is recorded.
TEST_F(FrameFilterTest, TheWindowListTakesItsNavigationKeys) {
    Start();
    CommandDialog dialog;
    ASSERT_TRUE(dialog.Create(m_frame->GetHwnd()));
    const plat::Hwnd button = plat::GetDlgItem(dialog.GetHwnd(), plat::IDOK);
    struct Case {
        const char* name;
        bool registered;
        plat::Hwnd target;
        bool taken;
        std::vector<int> commands;
    };
    const Case cases[] = {
        {"not the window list: the key goes on", false, button, false, {}},
        {"the window list's default button", true, button, true, {plat::IDOK}},
        {"the dialog window itself", true, dialog.GetHwnd(), true, {plat::IDOK}},
        {"a key of another window goes on", true, m_frame->ViewDockFrame().GetHwnd(), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Registered or cleared anew for each case, so the first case runs with the dialog open
        // but unknown to the frame.
        m_frame->SetWindowListDialog(c.registered ? dialog.GetHwnd() : plat::Hwnd());
        dialog.commands.clear();
        EXPECT_EQ(Press(c.target, plat::VK_RETURN), c.taken);
        EXPECT_EQ(dialog.commands, c.commands);
    }
    m_frame->SetWindowListDialog({});
    plat::DestroyWindow(dialog.GetHwnd());
}

// The same key before and after a pane has announced itself. At first F4 runs its bound macro;
// afterwards the pane receives the key-down, and the list of macros stays at one entry.
TEST_F(FrameFilterTest, F4GoesToTheActiveOutputPaneOnceItAnnouncedItself) {
    Start();
    Recorder pane;
    ASSERT_TRUE(pane.Create(m_frame->PaneDockFrame().GetHwnd(), {0, 0, 20, 20}, u"", plat::WS_CHILD));
    const plat::Hwnd target = m_frame->ViewDockFrame().GetHwnd();
    BindKey(u"Macros.Four", u"F4");
    EXPECT_TRUE(Press(target, plat::VK_F4));
    EXPECT_EQ(ran, std::vector<std::u16string>{u"Four"}) << "no pane yet: the binding";
    EXPECT_TRUE(pane.got.empty());

    // The pane announces itself by a registered message with its window handle in lParam. From
    // then on the frame holds it as the active output pane.
    plat::SendMessage(m_frame->GetHwnd(), plat::RegisterWindowMessage(u"COutputView::Activate"), 0,
                      plat::LParam(pane.GetHwnd().Value()));
    EXPECT_EQ(m_frame->ActiveOutputPane(), pane.GetHwnd());
    EXPECT_TRUE(Press(target, plat::VK_F4));
    const std::vector<std::pair<plat::MsgId, plat::WParam>> f4 = {{plat::WM_KEYDOWN, plat::VK_F4}};
    EXPECT_EQ(pane.got, f4);
    EXPECT_EQ(ran.size(), 1u);
}

// A bound key is taken even if its text names no macro: Foo lacks the "Macros." prefix, so
// Alt+Shift+F9 is used up and nothing runs. A key without a binding goes on to its window.
TEST_F(FrameFilterTest, BindingsRunMacrosSwallowOtherTextsAndLetUnboundKeysThrough) {
    Start();
    const plat::Hwnd target = m_frame->ViewDockFrame().GetHwnd();
    // One binding for both keys: the 1 of the main block and the 1 of the number pad each find it
    // when Ctrl is held.
    BindKey(u"Macros.One", u"Ctrl-NUM_1");
    // The bare modifier is the whole text, and the press of Ctrl+Up is matched by it.
    BindKey(u"Macros.Arrow", u"Ctrl-");
    BindKey(u"Foo", u"Alt-Shift-F9");
    BindKey(u"Macros.Alt", u"Alt-Q");
    struct Case {
        const char* keys;
        uint32_t vk;
        bool ctrl, alt, shift;
        bool taken;
        const char16_t* macro;  // null: none runs
    };
    const Case cases[] = {
        {"Ctrl+1", '1', true, false, false, true, u"One"},
        {"Ctrl+Num1", plat::VK_NUMPAD0 + 1, true, false, false, true, u"One"},
        {"Ctrl+Up", plat::VK_UP, true, false, false, true, u"Arrow"},
        {"Alt+Shift+F9", plat::VK_F9, false, true, true, true, nullptr},
        {"Alt+Q", 'Q', false, true, false, true, u"Alt"},
        {"Shift+1", '1', false, false, true, false, nullptr},
        {"F9", plat::VK_F9, false, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        ran.clear();
        EXPECT_EQ(Press(target, c.vk, c.ctrl, c.alt, c.shift), c.taken) << c.keys;
        EXPECT_EQ(ran, c.macro ? std::vector<std::u16string>{c.macro} : std::vector<std::u16string>{})
            << c.keys;
    }
    EXPECT_TRUE(m_frame->IsWindow());
}

// ---- idle work and timers ----

using FrameTimerTest = FrameFilterTest;

// Five posted updates are gathered by timer 4 into a single application of the settings, which
// uses the last of the kinds 1 to 5.
TEST_F(FrameTimerTest, SettingsUpdatesWithinATickApplyOnceWithTheLastKind) {
    Start();
    const plat::MsgId update = plat::RegisterWindowMessage(u"UpdateAllViews");
    for (plat::WParam kind = 1; kind <= 5; ++kind) {
        plat::PostMessage(m_frame->GetHwnd(), update, kind, 0);
        plat::test::Clock().Advance(10);
    }
    plat::test::Drain();
    // Read after the posts are handled, so the increase of one belongs to the tick within the next
    // 100 ms.
    const int32_t before = m_frame->SettingsApplyCount();
    plat::test::Clock().Advance(100);
    EXPECT_EQ(m_frame->SettingsApplyCount(), before + 1);
    EXPECT_EQ(m_frame->LastUpdateKind(), 5);
    EXPECT_EQ(m_frame->FrameTimerPeriod(4), -1) << "timer 4 stops on its tick";
    // Had the timer gone on, the settings would be applied again in this second.
    plat::test::Clock().Advance(1000);
    EXPECT_EQ(m_frame->SettingsApplyCount(), before + 1);

    // Kind 0 is kept as -1; the immediate flag applies at once.
    plat::SendMessage(m_frame->GetHwnd(), update, 0, 1);
    EXPECT_EQ(m_frame->SettingsApplyCount(), before + 2);
    EXPECT_EQ(m_frame->LastUpdateKind(), -1);
}

// The delays run backwards: a waits 500 ms, b 400, c 300, d 200 and e 100. After 250 ms e and d
// have run in that order, and a, b and c are still waiting.
TEST_F(FrameTimerTest, FiveMacrosWaitAtOnceAndRunOnTheirTicks) {
    Start();
    const std::u16string names[] = {u"a", u"b", u"c", u"d", u"e"};
    for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(m_frame->ScheduleMacro(names[i], int32_t(100 * (5 - i))));
    EXPECT_FALSE(m_frame->ScheduleMacro(u"f", 10)) << "no free timer";
    EXPECT_FALSE(m_frame->ScheduleMacro(u"c", 10)) << "already waiting";
    // The schedule is keyed by timer number, and its first key is 9, so macros do not take the
    // lower timers used elsewhere.
    EXPECT_EQ(m_frame->ScheduledMacros().begin()->first, 9u);
    plat::test::Clock().Advance(250);
    EXPECT_EQ(ran, (std::vector<std::u16string>{u"e", u"d"}));
    EXPECT_TRUE(m_frame->ScheduleMacro(u"f", 1000)) << "a run frees its timer";
    // Stop running macro empties the schedule: nothing else runs.
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 33004, 0);
    EXPECT_TRUE(m_frame->ScheduledMacros().empty());
    // Reads the stop request and clears it in one step. The flag is shared by the process and
    // would otherwise stay set for later tests.
    EXPECT_TRUE(MacroRuntime::StopRequested().exchange(false));
    // Longer than any delay still open; the longest, that of f, had 1000 ms left. A timer that had
    // survived the stop would have fired by now.
    plat::test::Clock().Advance(2000);
    EXPECT_EQ(ran.size(), 2u);
}

// While an automation call is in progress, the ticks of timer 16 at 100, 200 and 300 ms leave the
// frame open. The call ends at 350, and the tick at 400 closes it.
TEST_F(FrameTimerTest, DeferredCloseWaitsForTheAutomationCall) {
    Start();
    MacroRuntime::CallInProgress() = true;
    m_frame->SetFrameTimer(16, 100);
    plat::test::Clock().Advance(350);
    EXPECT_TRUE(m_frame->IsWindow());
    MacroRuntime::CallInProgress() = false;
    plat::test::Clock().Advance(100);
    // Lets anything the tick posted be carried out before the window is looked for.
    plat::test::Drain();
    EXPECT_FALSE(m_frame->IsWindow());
}

TEST_F(FrameTimerTest, TimersRestartOnlyForANewPeriodAndTimer14FiresOnce) {
    Start();
    const int32_t before = m_frame->SettingsApplyCount();
    m_frame->SetFrameTimer(4, 100);
    plat::test::Clock().Advance(60);
    // The same period again keeps the timer's phase.
    m_frame->SetFrameTimer(4, 100);
    // 100 ms after the first start and 40 after the second. Had the second call restarted the
    // timer, its tick would be due at 160 and nothing would have been applied yet.
    plat::test::Clock().Advance(40);
    EXPECT_EQ(m_frame->SettingsApplyCount(), before + 1);

    m_frame->SetFrameTimer(14, 600000);
    EXPECT_EQ(m_frame->FrameTimerPeriod(14), 600000);
    plat::test::Clock().Advance(600000);
    // A period of -1 means that the timer is not running: it stopped itself on its first tick.
    EXPECT_EQ(m_frame->FrameTimerPeriod(14), -1);
}

// The frame watches a flag owned by the opener and calls back on a tick of timer 15. The ticks at
// 1000 and 2000 find no request; the request is made after that, and the tick at 3000 cancels.
TEST_F(FrameTimerTest, TheRemoteOpenIsCancelledOnTheTickAfterItsRequest) {
    Start();
    std::atomic<bool> request{false};
    int cancels = 0;
    m_frame->SetRemoteOpenCancel(&request, [&] { ++cancels; });
    m_frame->SetFrameTimer(15, 1000);
    plat::test::Clock().Advance(2000);
    EXPECT_EQ(cancels, 0) << "nobody asked";
    request = true;
    plat::test::Clock().Advance(999);
    EXPECT_EQ(cancels, 0);
    plat::test::Clock().Advance(1);
    EXPECT_EQ(cancels, 1);
    // The opener stops watching when its open is over.
    m_frame->SetRemoteOpenCancel(nullptr, {});
    // Three more ticks with the request still set. As the frame no longer holds the flag or the
    // function, the count stays at 1. Both are locals here, so the frame must not use them once
    // the test has ended.
    plat::test::Clock().Advance(3000);
    EXPECT_EQ(cancels, 1);
    m_frame->SetFrameTimer(15, -1);
}

// A second thread holds the lock while it posts the lock's address to the frame. The handler has
// to enter that lock before it returns, and so cannot finish before the thread has left it.
TEST_F(FrameTimerTest, UpdateGraphicsReturnsOnlyAfterThePosterLeftItsLock) {
    Start();
    CritSect lock(true);
    std::atomic<bool> released{false};
    plat::UiWaitEvent posted;
    std::thread painter([&] {
        CritSectLock hold(lock);
        plat::PostMessage(m_frame->GetHwnd(), plat::RegisterWindowMessage(u"CMainFrame::UpdateGraphics"), 0,
                          plat::PackPointer<plat::LParam>(&lock));
        posted.Set();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Set while the lock is still held, since the guard releases it at the end of the
        // function. Whoever enters the lock afterwards is bound to see true.
        released = true;
    });
    // Handles messages while it waits, so the posted update may already run in here. Either way it
    // is done after the drain that follows.
    ASSERT_TRUE(plat::WaitPumping(posted, 10000));
    plat::test::Drain();
    EXPECT_TRUE(released.load()) << "the handler waited for the lock";
    // The thread refers to locals of this test and has to end before they go.
    painter.join();
    // Without a lock there is nothing to wait for.
    EXPECT_EQ(plat::SendMessage(m_frame->GetHwnd(),
                                plat::RegisterWindowMessage(u"CMainFrame::UpdateGraphics"), 0, 0),
              0);
}

// Opens one file that needs elevation and one that does not, then calls the idle work by hand
// around the grace time. The question may come once, and only for an administrator who is not
// elevated yet.
TEST_F(FrameTimerTest, ElevationQuestionComesAfterTheGraceTimeAndOncePerView) {
    struct Case {
        const char* name;
        bool elevated, administrator, startWorks;
        int answer;
        int questions;  // over the whole run
        int starts;
        bool frameCloses;
    };
    // The frame closes just when the answer is yes and the start succeeds. In the last two cases
    // the hook would say yes too, but it is never asked.
    const Case cases[] = {
        {"yes, started", false, true, true, plat::IDYES, 1, 1, true},
        {"yes, start failed", false, true, false, plat::IDYES, 1, 1, false},
        {"no", false, true, true, plat::IDNO, 1, 0, false},
        {"elevated already", true, true, true, plat::IDYES, 0, 0, false},
        {"not an administrator", false, false, true, plat::IDYES, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case may close the frame, so each one gets a new fixture in place of the one before.
        TearDown();
        SetUp();
        int questions = 0, starts = 0;
        std::vector<std::u16string> started;
        plat::SetMessageBoxHook(
            [&](plat::Hwnd, std::u16string_view text, std::u16string_view caption, uint32_t) {
                ++questions;
                EXPECT_EQ(caption, u"File access needs elevated rights!");
                EXPECT_EQ(text,
                          u"One or more files require admin rights for reading!\nDo you want to restart the "
                          u"application in admin mode?");
                return c.answer;
            });
        ElevationCheck check;
        check.isElevated = [&] { return c.elevated; };
        check.isAdministrator = [&] { return c.administrator; };
        // Decided by the name alone, so open.log never leads to a question.
        check.needsElevation = [](const std::u16string& path) { return path.ends_with(u"locked.log"); };
        check.startElevated = [&](const std::vector<std::u16string>& argv) {
            ++starts;
            started = argv;
            return c.startWorks;
        };
        m_frame->SetElevationCheck(check);
        Start();
        ASSERT_NE(m_frame->OpenFile(Orvik::fromUtf8(WriteLog("open.log", 5))), nullptr);
        CFileView* locked = m_frame->OpenFile(Orvik::fromUtf8(WriteLog("locked.log", 5)));
        ASSERT_NE(locked, nullptr);
        plat::test::Drain();
        // The idle call from which the grace time is measured: nothing is asked after 299 ms, and
        // the question comes at 300.
        m_frame->OnIdle();
        plat::test::Clock().Advance(299);
        m_frame->OnIdle();
        EXPECT_EQ(questions, 0) << "within the grace time";
        plat::test::Clock().Advance(1);
        m_frame->OnIdle();
        // A second idle call right after the question. It must not ask again, so the count stays
        // at 1.
        m_frame->OnIdle();
        EXPECT_EQ(questions, c.questions);
        EXPECT_EQ(starts, c.starts);
        if (c.starts) {
            // An ASSERT, because front and back of an empty list would be undefined.
            ASSERT_FALSE(started.empty());
            EXPECT_EQ(started.front(), u"env");
            EXPECT_FALSE(started.back().empty());
        }
        plat::test::Drain();
        EXPECT_EQ(!m_frame->IsWindow(), c.frameCloses);
        // Remains true for a refused question and for a failed start: the frame is still there and
        // remembers that this view was asked about.
        if (m_frame->IsWindow() && c.administrator && !c.elevated) {
            EXPECT_TRUE(m_frame->ElevationAsked(locked));
        }
    }
}

// ---- command states ----

using FrameCommandStateTest = FrameFilterTest;

// A command without a state fails the test here and then counts as disabled, so a mistyped id
// cannot pass as a disabled command unnoticed.
bool Enabled(CMainFrame& frame, uint32_t id) {
    const plat::UpdateUi::State* state = frame.CommandUi().UIGetState(id);
    EXPECT_NE(state, nullptr) << id;
    return state && state->enabled;
}

// Unlike Enabled, this treats a command without a state quietly as unchecked.
bool Checked(CMainFrame& frame, uint32_t id) {
    const plat::UpdateUi::State* state = frame.CommandUi().UIGetState(id);
    return state && state->checked;
}

// Feeds hand-made inputs to the update instead of opening files. Each variation is a copy of the
// one-view input with a few fields changed, so a different state comes from those fields.
TEST_F(FrameCommandStateTest, StatesFollowTheViewAsTheTablesSay) {
    Start();
    CommandStateInputs none;
    CommandStateInputs one;
    one.view = one.usable = one.one = one.currentLine = true;
    one.encoding = 0;
    CommandStateInputs filtering = one;
    filtering.filterRunning = filtering.lastFind = true;
    CommandStateInputs utf8 = one;
    utf8.encoding = -2;
    CommandStateInputs hex = one;
    hex.encoding = 3;
    hex.hexDump = true;
    CommandStateInputs two = one;
    two.two = true;

    struct Case {
        const char* name;
        const CommandStateInputs* in;
        std::vector<uint32_t> on, off;
    };
    const std::vector<uint32_t> viewCommands = {57634, 32838, 32954, 32799, 33037, 32939,
                                                32842, 57602, 32811, 32950, 33033, 32910};
    const Case cases[] = {
        {"no view", &none, {32825, 32803, 32940}, viewCommands},
        // Nothing to add to the favourites without a view.
        {"no view", &none, {}, {32891, 32958, 103}},
        {"one view",
         &one,
         {32891, 32958, 57634, 32842, 32939, 32910, 32919, 103},
         {32990, 32991, 32992, 32993, 32996, 32997, 33181, 33182, 33041, 33040, 32883}},
        {"filtering", &filtering, {32932}, {32799, 32935}},
        {"utf-8", &utf8, {}, {32910, 32911, 32912, 32913, 32914, 32915, 32916, 32917, 32918, 32919}},
        {"hex dump", &hex, {32910, 32919}, {}},
        {"two views", &two, {32990, 33041, 33040, 32883, 32885}, {}},
    };
    for (const Case& c : cases) {
        // Not forced, so the cases also build on each other: each update has to move the states on
        // from those of the case before.
        m_frame->UpdateCommandStates(*c.in, false);
        // What the table enables shows only where the command has its work.
        for (uint32_t id : c.on)
            EXPECT_EQ(Enabled(*m_frame, id), CMainFrame::CommandHasWork(id)) << c.name << " " << id;
        for (uint32_t id : c.off) EXPECT_FALSE(Enabled(*m_frame, id)) << c.name << " " << id;
    }
    m_frame->UpdateCommandStates(hex, false);
    // A hex dump leaves the ten commands from 32910 to 32919 enabled by the table but checks none
    // of them, although an encoding is set.
    for (uint32_t id = 32910; id <= 32919; ++id) EXPECT_FALSE(Checked(*m_frame, id)) << "hex " << id;
    m_frame->UpdateCommandStates(one, false);
    // With encoding 0 and no hex dump the first of the ten is checked and its neighbour is not.
    EXPECT_TRUE(Checked(*m_frame, 32910));
    EXPECT_FALSE(Checked(*m_frame, 32911));
}

TEST_F(FrameCommandStateTest, AnUnchangedUpdateMarksNothingDirtyUnlessForced) {
    Start();
    CommandStateInputs one;
    one.view = one.usable = one.one = true;
    plat::UpdateUi& ui = m_frame->CommandUi();
    // Reports the first entry that is dirty and stops. The added failure names its id, which the
    // plain true or false could not.
    const auto anyDirty = [&] {
        for (const plat::UpdateUiEntry& entry : CommandUiMap())
            if (ui.UIDirtyElements(entry.id)) {
                ADD_FAILURE() << "dirty " << entry.id;
                return true;
            }
        return false;
    };
    m_frame->UpdateCommandStates(one, false);
    // Updating the menu bar and the tool bar uses up the dirty marks of the first update. Without
    // both calls the next check would find those old marks.
    ui.UIUpdateMenuBar();
    ui.UIUpdateToolBar();
    ASSERT_FALSE(anyDirty());
    m_frame->UpdateCommandStates(one, false);
    EXPECT_FALSE(anyDirty());
    m_frame->UpdateCommandStates(CommandStateInputs{}, false);
    // The view is gone from the inputs, so this command turns from enabled to disabled and has to
    // be shown anew.
    EXPECT_NE(ui.UIDirtyElements(32891), 0u);
    ui.UIUpdateMenuBar();
    ui.UIUpdateToolBar();
    // The same inputs as in the last call. Only the force flag is different, and it marks the
    // command although its state has not changed.
    m_frame->UpdateCommandStates(CommandStateInputs{}, true);
    EXPECT_NE(ui.UIDirtyElements(32825), 0u);
}

TEST_F(FrameCommandStateTest, MenusAndToolBarShowTheStatesOfTheActiveViewOrNone) {
    Start();
    const plat::Hwnd frame = m_frame->GetHwnd();
    const plat::Hwnd toolBar = m_frame->ToolBar().GetHwnd();
    const auto menuEnabled = [&](uint32_t id) {
        // The menu is asked as if it were about to open, so that it takes over the current states
        // before it is read.
        plat::SendMessage(frame, plat::WM_INITMENUPOPUP, plat::WParam(m_frame->Menu()), 0);
        return (plat::GetMenuState(m_frame->Menu(), id, plat::MF_BYCOMMAND) & plat::MF_GRAYED) == 0;
    };
    const auto buttonEnabled = [&](uint32_t id) {
        return plat::SendMessage(toolBar, plat::TB_ISBUTTONENABLED, id, 0) != 0;
    };
    // The idle work carries the states to the menus and buttons, so it runs once before the checks
    // without a file and once more after the file is open.
    m_frame->OnIdle();
    EXPECT_FALSE(menuEnabled(32891));
    EXPECT_FALSE(menuEnabled(57634));
    EXPECT_TRUE(menuEnabled(57601));
    EXPECT_FALSE(buttonEnabled(32939));
    EXPECT_FALSE(buttonEnabled(33033));
    EXPECT_TRUE(buttonEnabled(57601));

    ASSERT_NE(m_frame->OpenFile(Orvik::fromUtf8(WriteLog("one.log", 20))), nullptr);
    plat::test::Drain();
    m_frame->OnIdle();
    EXPECT_TRUE(menuEnabled(32891));
    EXPECT_TRUE(menuEnabled(32958));
    // This command needs two views, and one file has been opened.
    EXPECT_FALSE(menuEnabled(32990));
    EXPECT_TRUE(buttonEnabled(32939));
    EXPECT_TRUE(buttonEnabled(33033));
}

// The commands are switched off by hand while a view is open. The keys must still be taken and
// change the view, so the filter may not drop an accelerator because its command shows as
// disabled.
TEST_F(FrameCommandStateTest, AcceleratorOfADisabledCommandStillReachesTheView) {
    Start();
    CFileView* view = m_frame->OpenFile(Orvik::fromUtf8(WriteLog("hex.log", 20)));
    ASSERT_NE(view, nullptr);
    plat::test::Drain();
    m_frame->UpdateCommandStates(CommandStateInputs{}, false);
    ASSERT_FALSE(Enabled(*m_frame, 33037));
    const bool before = view->GetLogView()->IsHexMode();
    EXPECT_TRUE(Press(view->GetLogView()->GetHwnd(), 'H', true));
    EXPECT_NE(view->GetLogView()->IsHexMode(), before) << "Ctrl+H is View as Hex dump";
    // W is the view's stop-watch key (which the hex view refuses): it reaches the view's handler.
    EXPECT_TRUE(Press(view->GetLogView()->GetHwnd(), 'H', true));
    // The second Ctrl+H switched the hex dump off again. The stop-watch key below needs the text
    // view, so the test ends here if that failed.
    ASSERT_EQ(view->GetLogView()->IsHexMode(), before);
    const bool watch = view->GetLogView()->GetRecentFile().getStopWatchMode();
    ASSERT_TRUE(view->GetLogView()->GetRecentFile().get());
    EXPECT_TRUE(Press(view->GetLogView()->GetHwnd(), 'W'));
    EXPECT_NE(view->GetLogView()->GetRecentFile().getStopWatchMode(), watch);
}

TEST_F(FrameCommandStateTest, FollowCommandsReachTheViewsAndShowAsChecked) {
    Start();
    CFileView* first = m_frame->OpenFile(Orvik::fromUtf8(WriteLog("first.log", 30)));
    CFileView* second = m_frame->OpenFile(Orvik::fromUtf8(WriteLog("second.log", 30)));
    ASSERT_TRUE(first && second);
    plat::test::Drain();
    // Which of the two views is active is asked rather than assumed, and the other one is derived
    // from it.
    CLargeFileView* active = m_frame->GetActiveView(true)->GetLogView();
    CLargeFileView* other = (active == first->GetLogView() ? second : first)->GetLogView();
    // Brings both views to not following. The command works on the active view, so the other one
    // is switched directly.
    if (active->IsFollowingTail()) plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 32939, 0);
    if (other->IsFollowingTail()) other->ToggleFollowTail();
    ASSERT_FALSE(active->IsFollowingTail());

    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 32939, 0);
    EXPECT_TRUE(active->IsFollowingTail());
    EXPECT_FALSE(other->IsFollowingTail());
    // The checked states are brought up to date by the idle work, not by the command itself. With
    // one of two views following, the command for all stays unchecked.
    m_frame->OnIdle();
    EXPECT_TRUE(Checked(*m_frame, 32939));
    EXPECT_FALSE(Checked(*m_frame, 32958));

    // Follow tail (all) leaves the following view alone and starts the other.
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, 32958, 0);
    EXPECT_TRUE(active->IsFollowingTail());
    EXPECT_TRUE(other->IsFollowingTail());
    m_frame->OnIdle();
    EXPECT_TRUE(Checked(*m_frame, 32958));
}

// ---- activation ----

TEST_F(FrameFilterTest, ReactivationGivesTheFocusBackUnlessItLiesInAViewOrPane) {
    Start();
    CFileView* view = m_frame->OpenFile(Orvik::fromUtf8(WriteLog("focus.log", 20)));
    ASSERT_NE(view, nullptr);
    plat::test::Drain();
    const plat::Hwnd logWindow = view->GetLogView()->GetHwnd();
    // The focus in the view when the program is deactivated is the one to be restored. It then
    // moves to the tool bar, which is neither view nor pane, so activation has to bring it back.
    plat::SetFocus(logWindow);
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_ACTIVATEAPP, 0, 0);
    plat::SetFocus(m_frame->ToolBar().GetHwnd());
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_ACTIVATEAPP, 1, 0);
    plat::test::Drain();
    EXPECT_EQ(plat::GetFocus(), logWindow);

    Recorder pane;
    ASSERT_TRUE(pane.Create(m_frame->PaneDockFrame().GetHwnd(), {0, 0, 20, 20}, u"",
                            plat::WS_CHILD | plat::WS_VISIBLE));
    // Deactivated with the focus still in the log window. The focus then moves to the pane, and
    // activation must leave it there although another window was remembered.
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_ACTIVATEAPP, 0, 0);
    plat::SetFocus(pane.GetHwnd());
    plat::SendMessage(m_frame->GetHwnd(), plat::WM_ACTIVATEAPP, 1, 0);
    plat::test::Drain();
    EXPECT_EQ(plat::GetFocus(), pane.GetHwnd()) << "a pane keeps the focus";
}

}  // namespace
}  // namespace vuna::test
