/*
 * Drives dialogs built from templates in memory and checks which party gets a key: the control,
 * the dialog manager, a message-filter hook or the frame's own filter. Keys are sent as Qt events
 * to the widget behind a window; RecordingWindow logs what a control received and TestDialog logs
 * the resulting commands, so a test compares the two. A modal call does not return until its
 * dialog ends, so those tests post themselves messages or use timers that fire inside the modal
 * loop. Key state outlives a single test, hence the resets. The other tests cover the background
 * colour, template units and control classes.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include "RecordingWindow.h"
#include "TestHarness.h"
#include "platform/windows/ClassRegistry.h"
#include "platform/core/Codes.h"
#include "platform/controls/ComboBoxControl.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/windows/Dialog.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Input.h"
#include "platform/windows/MessageFilter.h"
#include "platform/windows/MessageFilterHook.h"
#include "platform/windows/MessageLoop.h"
#include "platform/core/Keys.h"
#include "platform/controls/MessageBox.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/windows/PopupMenu.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"
#include "platform/drawing/Brush.h"
#include "platform/drawing/DrawLog.h"
#include "platform/drawing/Painting.h"

namespace plat::test {
namespace {

constexpr int32_t kFirst = 100;
constexpr int32_t kSecond = 101;

// A dialog that logs the commands it gets.
class TestDialog : public Dialog {
public:
    using Dialog::Dialog;
    // The command is logged before onMessage runs, so it is on record even when that handler ends
    // the dialog. Returning false leaves the message to the dialog's normal handling.
    bool ProcessWindowMessage(Hwnd h, MsgId msg, WParam wParam, LParam lParam, LResult& result,
                              uint32_t) override {
        if (msg == WM_COMMAND) commands.push_back({LoWord(wParam), HiWord(wParam)});
        if (onMessage) return onMessage(h, msg, wParam, lParam, result);
        return false;
    }
    // Control id and notification code, taken from the low and high word of wParam.
    std::vector<std::pair<int, int>> commands;
    std::function<bool(Hwnd, MsgId, WParam, LParam, LResult&)> onMessage;
};

// Describes a control made by a factory function instead of a class name. *out is set when the
// dialog creates the control, not when the template is built, so it may be read after Create() and
// until the dialog is destroyed. The dialog owns the window; *out merely points to it.
DialogItem Custom(int32_t id, int rectTop, RecordingWindow** out, LResult dlgCode) {
    DialogItem item;
    item.id = id;
    item.style = WS_TABSTOP;
    item.rect = Rect::FromSize(7, rectTop, 60, 12);
    // Both captures are copies because the factory runs long after this function has returned. The
    // variable behind out still has to exist by then.
    item.make = [out, dlgCode] {
        auto w = std::make_unique<RecordingWindow>();
        // Answers the question which keys the control wants, and leaves any other message to its
        // usual handling.
        w->handler = [dlgCode](MsgId msg, WParam, LParam, LResult& r) {
            if (msg != WM_GETDLGCODE) return false;
            r = dlgCode;
            return true;
        };
        *out = w.get();
        // The plain pointer had to be taken before this move, which leaves w empty.
        return std::unique_ptr<Window>(std::move(w));
    };
    return item;
}

// The order of the items is the tab order: first, second, OK, Cancel. Tests rely on it, for the
// initial focus as well as for Shift+Tab wrapping from the first control to Cancel. The rectangles
// are in dialog units, not pixels.
DialogTemplate TwoControls(RecordingWindow** first, LResult firstCode, RecordingWindow** second,
                           LResult secondCode) {
    DialogTemplate t;
    t.title = u"Keys";
    t.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    t.rect = Rect::FromSize(0, 0, 160, 90);
    t.items.push_back(Custom(kFirst, 7, first, firstCode));
    t.items.push_back(Custom(kSecond, 24, second, secondCode));
    t.items.push_back(
        {u"Button", u"OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, Rect::FromSize(50, 70, 50, 14), {}});
    t.items.push_back({u"Button", u"Cancel", IDCANCEL, WS_TABSTOP, 0, Rect::FromSize(104, 70, 50, 14), {}});
    return t;
}

// Delivers the key at once, so its effects can be checked on the next line. The target is the one
// named here, whether or not it has the focus. No release follows, which is one reason why tests
// reset the key state.
void Press(Hwnd target, Qt::Key key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QWidget* w = WidgetOf(target);
    // The focus proxy of a control is its widget, which gets the keys.
    QApplication::sendEvent(w && w->focusProxy() ? w->focusProxy() : w, &e);
}

using DialogTest = ActiveWindowTest;

TEST_F(DialogTest, DialogCodeDecidesWhichKeysReachTheControl) {
    struct Case {
        LResult code;
        bool getsTabEnterEscape;
        bool getsArrows;
    };
    // The codes run from a control that wants characters and arrows, through one that wants
    // everything, to one that asks for nothing. Letters reach the control in all three, since the
    // dialog manager has no use for them.
    for (const Case c : {Case{DLGC_WANTCHARS | DLGC_WANTARROWS, false, true},
                         Case{DLGC_WANTALLKEYS, true, true}, Case{0, false, false}}) {
        SCOPED_TRACE(c.code);
        RecordingWindow* first = nullptr;
        RecordingWindow* second = nullptr;
        TestDialog dialog(TwoControls(&first, c.code, &second, 0));
        const Hwnd dlg = dialog.Create(Host());
        ASSERT_TRUE(dlg);
        // The first item with a tab stop gets the focus when the dialog opens.
        ASSERT_EQ(GetFocus(), first->GetHwnd());
        const Hwnd ctl = first->GetHwnd();

        // In the last case this key moves the focus away, yet the keys after it still go to ctl
        // because Press names its target.
        Press(ctl, Qt::Key_Down, {});
        Press(ctl, Qt::Key_Q, QStringLiteral("q"));
        Press(ctl, Qt::Key_Return, QStringLiteral("\r"));
        Press(ctl, Qt::Key_Escape, QStringLiteral("\x1b"));
        std::vector<WParam> keys, chars;
        for (const auto& e : first->log) {
            if (e.msg == WM_KEYDOWN) keys.push_back(e.wParam);
            if (e.msg == WM_CHAR) chars.push_back(e.wParam);
        }
        // Built in the order of the key presses. A key-down carries the code of the key, 'Q', and
        // the character message the text typed, 'q'. For DLGC_WANTALLKEYS this adds up to Down, Q,
        // Return, Escape and the characters q, 13, 27.
        std::vector<WParam> wantKeys, wantChars{'q'};
        if (c.getsArrows) wantKeys.push_back(VK_DOWN);
        wantKeys.push_back('Q');
        if (c.getsTabEnterEscape) {
            wantKeys.push_back(VK_RETURN);
            wantKeys.push_back(VK_ESCAPE);
            wantChars.push_back(13);
            wantChars.push_back(27);
            EXPECT_TRUE(dialog.commands.empty());
        } else {
            // Enter became the default button and Escape became Cancel. TestDialog just logs both,
            // so the dialog stays open for the checks below.
            EXPECT_EQ(dialog.commands,
                      (std::vector<std::pair<int, int>>{{IDOK, BN_CLICKED}, {IDCANCEL, BN_CLICKED}}));
        }
        EXPECT_EQ(keys, wantKeys);
        EXPECT_EQ(chars, wantChars);

        // The arrow of a control that does not want it moved the focus within the group.
        if (!c.getsArrows) {
            EXPECT_NE(GetFocus(), ctl);
            SetFocus(ctl);
        }
        // Starts from ctl, which has the focus again in any case. A control that wants all keys
        // gets Tab as a character; otherwise the focus moves on.
        Press(ctl, Qt::Key_Tab, QStringLiteral("\t"));
        if (c.getsTabEnterEscape) {
            EXPECT_EQ(GetFocus(), ctl);
            EXPECT_EQ(first->Only(WM_CHAR).back().wParam, WParam('\t'));
        } else {
            EXPECT_EQ(GetFocus(), second->GetHwnd());
            // Qt reports Shift+Tab as a key of its own, Key_Backtab, which has to be treated as
            // Tab with Shift held.
            Press(second->GetHwnd(), Qt::Key_Backtab, QStringLiteral("\t"), Qt::ShiftModifier);
            EXPECT_EQ(GetFocus(), ctl);
        }
        DestroyWindow(dlg);
    }
}

TEST_F(DialogTest, DialogMessageGivesAModelessDialogItsKeysInALoopFilter) {
    // Shift from the keys of earlier tests would turn Tab backwards.
    ResetKeyState();
    RecordingWindow* first = nullptr;
    RecordingWindow* second = nullptr;
    TestDialog dialog(TwoControls(&first, 0, &second, DLGC_WANTALLKEYS));
    const Hwnd dlg = dialog.Create(Host());
    ASSERT_TRUE(dlg);
    // A child of the same host but not of the dialog, so its keys are none of the dialog's
    // business.
    RecordingWindow outside;
    ASSERT_TRUE(outside.Create(Host(), {0, 0, 10, 10}, u"", WS_CHILD));
    struct Case {
        const char* name;
        Hwnd target;
        MsgId msg;
        uint32_t vk;
        // What IsDialogMessage has to return. False means that the caller still has to dispatch
        // the message itself.
        bool taken;
        Hwnd focusAfter;
        std::vector<std::pair<int, int>> commands;
    };
    const Hwnd one = first->GetHwnd();
    const Hwnd two = second->GetHwnd();
    const Case cases[] = {
        {"Tab moves on", one, WM_KEYDOWN, VK_TAB, true, two, {}},
        {"a control that wants every key keeps Tab", two, WM_KEYDOWN, VK_TAB, false, two, {}},
        {"Enter is the default button", one, WM_KEYDOWN, VK_RETURN, true, one, {{IDOK, BN_CLICKED}}},
        {"Escape cancels", one, WM_KEYDOWN, VK_ESCAPE, true, one, {{IDCANCEL, BN_CLICKED}}},
        {"the dialog window itself", dlg, WM_KEYDOWN, VK_ESCAPE, true, one, {{IDCANCEL, BN_CLICKED}}},
        {"other keys go on", one, WM_KEYDOWN, 'Q', false, one, {}},
        {"characters go on", one, WM_CHAR, '\t', false, one, {}},
        {"key-ups go on", one, WM_KEYUP, VK_TAB, false, one, {}},
        {"another window's key", outside.GetHwnd(), WM_KEYDOWN, VK_TAB, false, one, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The focus starts on the target where that is one of the two controls, and on the first
        // one for the dialog itself and the outside window.
        SetFocus(c.target == two ? two : one);
        // Cleared after the focus change, so that just the commands of this row's key are
        // compared.
        dialog.commands.clear();
        // The message is made by hand and passed straight in, as a loop filter would do; no Qt
        // event is involved.
        EXPECT_EQ(IsDialogMessage(dlg, Msg{c.target, c.msg, c.vk, 0}), c.taken);
        EXPECT_EQ(GetFocus(), c.focusAfter);
        EXPECT_EQ(dialog.commands, c.commands);
    }
    EXPECT_FALSE(IsDialogMessage(outside.GetHwnd(), Msg{outside.GetHwnd(), WM_KEYDOWN, VK_TAB, 0}))
        << "not a dialog";
    EXPECT_FALSE(IsDialogMessage(Hwnd(), Msg{one, WM_KEYDOWN, VK_TAB, 0}));
    // The message itself says nothing about Shift, so the dialog manager has to read it from the
    // key state.
    SetKeyDown(VK_SHIFT, true);
    // The focus is on the second control while the message names the first. The move has to start
    // from the message's window: going back from the first wraps around to Cancel, whereas going
    // back from the second would end on the first.
    SetFocus(two);
    EXPECT_TRUE(IsDialogMessage(dlg, Msg{one, WM_KEYDOWN, VK_TAB, 0}));
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDCANCEL)) << "Shift+Tab goes back, around the start";
    ResetKeyState();
    DestroyWindow(dlg);
}

TEST_F(DialogTest, EnterInAnOpenComboListIsTheLists) {
    RecordingWindow* first = nullptr;
    RecordingWindow* second = nullptr;
    DialogTemplate t = TwoControls(&first, 0, &second, 0);
    // Put in front of the other items so that the combo box gets the initial focus. That is also
    // why a CBN_SETFOCUS is already logged right after creation.
    t.items.insert(
        t.items.begin(),
        {u"ComboBox", {}, 200, WS_TABSTOP | CBS_DROPDOWNLIST, 0, Rect::FromSize(7, 40, 80, 14), {}});
    TestDialog dialog(t);
    const Hwnd dlg = dialog.Create(Host());
    ASSERT_TRUE(dlg);
    const Hwnd combo = GetDlgItem(dlg, 200);
    // The message carries the address of the text as a number. SendMessage returns after the text
    // was handled, and the literals outlive the call anyway.
    for (const char16_t* s : {u"one", u"two"}) SendMessage(combo, CB_ADDSTRING, 0, LParam(s));
    ASSERT_EQ(GetFocus(), combo);
    EXPECT_EQ(dialog.commands, (std::vector<std::pair<int, int>>{{200, CBN_SETFOCUS}}));
    dialog.commands.clear();
    // The Qt combo box is a child of the widget that belongs to the window handle.
    auto* box = WidgetOf(combo)->findChild<QComboBox*>();
    box->showPopup();
    EXPECT_EQ(GetFocus(), combo);  // the list is no window of the dialog
    // Moves the highlight to "two" in the list without choosing it; the Enter below makes the
    // choice.
    box->view()->setCurrentIndex(box->model()->index(1, 0));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // Sent to the list directly, since it has no window handle that Press could take.
    QApplication::sendEvent(box->view(), &enter);
    // The choice is reported before the list closes and the changed selection after that. IDOK is
    // absent, so Enter did not get through to the dialog.
    EXPECT_EQ(dialog.commands,
              (std::vector<std::pair<int, int>>{
                  {200, CBN_DROPDOWN}, {200, CBN_SELENDOK}, {200, CBN_CLOSEUP}, {200, CBN_SELCHANGE}}));
    // With the list closed, Enter is the dialog's again.
    Press(combo, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(dialog.commands.back(), (std::pair<int, int>{IDOK, BN_CLICKED}));
}

TEST_F(DialogTest, ModalLoopEndsWithEndDialogResult) {
    RecordingWindow* first = nullptr;
    RecordingWindow* second = nullptr;
    TestDialog dialog(TwoControls(&first, 0, &second, 0));
    // The end is posted from WM_INITDIALOG instead of being called there, so EndDialog runs from
    // within the modal loop.
    dialog.onMessage = [](Hwnd h, MsgId msg, WParam, LParam, LResult&) {
        if (msg == WM_INITDIALOG) PostMessage(h, WM_USER);
        if (msg == WM_USER) EndDialog(h, 42);
        return false;
    };
    EXPECT_EQ(dialog.DoModal(Host()), 42);
    // A modal dialog destroys its window and enables its owner again before it returns.
    EXPECT_FALSE(dialog.IsWindow());
    EXPECT_TRUE(IsWindowEnabled(Host()));
}

// A dialog's background is its own answer to WM_CTLCOLORDLG (a dark theme's brush), else the face
// colour.
TEST_F(DialogTest, TheBackgroundIsTheDialogsOwnColourAnswer) {
    // The test owns the brush and the dialog borrows it for painting, so it is deleted after the
    // last dialog has been destroyed.
    const HBrush dark = CreateSolidBrush(RGB(32, 32, 32));
    for (const bool answers : {false, true}) {
        SCOPED_TRACE(answers);
        RecordingWindow* first = nullptr;
        RecordingWindow* second = nullptr;
        TestDialog dialog(TwoControls(&first, 0, &second, 0));
        dialog.onMessage = [&](Hwnd, MsgId msg, WParam, LParam, LResult& result) {
            if (msg != WM_CTLCOLORDLG || !answers) return false;
            // The brush handle itself is the answer to the message.
            result = dark.ToLResult();
            return true;
        };
        ASSERT_TRUE(dialog.Create(Host()));
        DrawLog log;
        SetWindowDrawLog(dialog.GetHwnd(), &log);
        // Asks for the background to be erased as well. UpdateWindow then paints at once, while
        // the log is attached.
        InvalidateRect(dialog.GetHwnd(), nullptr, true);
        UpdateWindow(dialog.GetHwnd());
        // The log is a local of this round, so the window must let go of it before it goes out of
        // scope.
        SetWindowDrawLog(dialog.GetHwnd(), nullptr);
        const std::vector<DrawRecord> fills = log.OfKind(DrawKind::FillRect);
        ASSERT_FALSE(fills.empty());
        // The last fill decides, as it covers those drawn before it.
        EXPECT_EQ(fills.back().color, answers ? RGB(32, 32, 32) : RGB(240, 240, 240));
        DestroyWindow(dialog.GetHwnd());
    }
    DeleteObject(dark);
}

// The frame's side of the loop: accelerators (Escape among them) and the menu bar's Alt keys.
class FrameFilter : public MessageFilter {
public:
    // Claims each key-down it is offered. If a modal loop asked it, Enter and Escape would never
    // reach the dialog, and the log would show where they went.
    bool PreTranslateMessage(Msg& msg) override {
        offered.push_back(uint32_t(msg.wParam));
        return msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    }
    std::vector<uint32_t> offered;
};

// A modal dialog runs its own loop: the keys are its dialog manager's, whichever control has the
// focus, and none reaches the filters of the main loop under it.
TEST_F(DialogTest, AModalDialogTakesEnterAndEscapeInEveryControlAndTheFrameNoKey) {
    constexpr int32_t kEdit = 300;
    constexpr int32_t kCombo = 301;
    // This loop is not run here. It holds the frame's filter, which a modal dialog has to leave
    // alone.
    MessageLoop loop;
    FrameFilter frame;
    ASSERT_TRUE(loop.AddMessageFilter(&frame));
    DialogTemplate t;
    t.title = u"Modal keys";
    t.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    t.rect = Rect::FromSize(0, 0, 160, 90);
    t.items.push_back({u"Edit", u"text", kEdit, WS_TABSTOP, 0, Rect::FromSize(7, 7, 80, 12), {}});
    t.items.push_back(
        {u"ComboBox", u"", kCombo, WS_TABSTOP | CBS_DROPDOWN, 0, Rect::FromSize(7, 24, 80, 14), {}});
    t.items.push_back(
        {u"Button", u"OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, Rect::FromSize(50, 70, 50, 14), {}});
    t.items.push_back({u"Button", u"Cancel", IDCANCEL, WS_TABSTOP, 0, Rect::FromSize(104, 70, 50, 14), {}});
    // A result of 0 marks a key that ended nothing, so the message posted after it had to close
    // the dialog.
    const struct {
        const char* name;
        int32_t focus;
        Qt::Key key;
        QString text;
        Qt::KeyboardModifiers modifiers;
        intptr_t result;
    } cases[] = {
        {"Escape in an edit control", kEdit, Qt::Key_Escape, QStringLiteral("\x1b"), Qt::NoModifier,
         IDCANCEL},
        {"Escape in an editable combo box", kCombo, Qt::Key_Escape, QStringLiteral("\x1b"), Qt::NoModifier,
         IDCANCEL},
        {"Enter in an edit control", kEdit, Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier, IDOK},
        {"Enter in an editable combo box", kCombo, Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier,
         IDOK},
        {"Alt+F opens no menu of the frame", kEdit, Qt::Key_F, QStringLiteral("f"), Qt::AltModifier, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row with Alt leaves key state behind, as may an earlier test.
        ResetKeyState();
        frame.offered.clear();
        TestDialog dialog(t);
        // Not WM_USER: that is DM_GETDEFID, which Enter asks.
        const MsgId press = RegisterWindowMessage(u"DialogTest::Press");
        const MsgId end = RegisterWindowMessage(u"DialogTest::End");
        dialog.onMessage = [&](Hwnd h, MsgId msg, WParam wParam, LParam, LResult&) {
            // Posted, so that the key is pressed once the modal loop runs and the dialog is ready
            // to take the focus.
            if (msg == WM_INITDIALOG) PostMessage(h, press);
            if (msg == press) {
                const Hwnd target = GetDlgItem(h, c.focus);
                SetFocus(target);
                Press(target, c.key, c.text, c.modifiers);
                // A key that ended nothing: the dialog is closed from here.
                PostMessage(h, end);
            }
            // Where the key has already ended the dialog, this message must not change the result:
            // Escape ends it with IDCANCEL, and DoModal has to return that value although the
            // second message was posted afterwards.
            if (msg == end) EndDialog(h, 0);
            if (msg == WM_COMMAND && (LoWord(wParam) == IDOK || LoWord(wParam) == IDCANCEL))
                EndDialog(h, LoWord(wParam));
            return false;
        };
        EXPECT_EQ(dialog.DoModal(Host()), c.result);
        // The filter logs messages of any kind, so an empty list means that it was not asked at
        // all.
        EXPECT_EQ(frame.offered, std::vector<uint32_t>{});
    }
    ResetKeyState();
    // The loop outlives frame, which was declared after it, so the pointer has to be taken out
    // before both go.
    loop.RemoveMessageFilter(&frame);
}

TEST_F(DialogTest, TemplateUnitsFollowTheFont) {
    RecordingWindow* first = nullptr;
    RecordingWindow* second = nullptr;
    DialogTemplate small = TwoControls(&first, 0, &second, 0);
    // A copy with a larger font as the sole difference. Both templates write to the same two
    // pointers, which this test does not read.
    DialogTemplate large = small;
    large.pointSize = 18;
    TestDialog a(small), b(large);
    ASSERT_TRUE(a.Create(Host()));
    ASSERT_TRUE(b.Create(Host()));
    // Four units across and eight down make up one base cell of the dialog's font, so the mapped
    // rectangle is the size of that cell in pixels.
    Rect ra = Rect::FromSize(0, 0, 4, 8), rb = ra;
    ASSERT_TRUE(MapDialogRect(a.GetHwnd(), &ra));
    ASSERT_TRUE(MapDialogRect(b.GetHwnd(), &rb));
    EXPECT_GT(ra.Width(), 0);
    EXPECT_GT(rb.Width(), ra.Width());
    EXPECT_GT(rb.Height(), ra.Height());
    // The template makes the button 50 units wide and a unit is a quarter of the base width: with
    // a base width of 8 pixels, 50 * 8 / 4 = 100.
    EXPECT_EQ(GetWindowRect(GetDlgItem(a.GetHwnd(), IDOK)).Width(), 50 * ra.Width() / 4);
}

TEST_F(DialogTest, TemplatesMakeControlsOfRegisteredClasses) {
    int made = 0;
    // The factory refers to the local counter, so the class has to be unregistered before the test
    // returns.
    ASSERT_TRUE(ClassRegistry::Register(u"DialogTestList", [&] {
        ++made;
        return std::make_unique<RecordingWindow>();
    }));
    DialogTemplate t;
    t.rect = Rect::FromSize(0, 0, 160, 90);
    // Spelled in lower case on purpose: class names are found regardless of case.
    t.items.push_back({u"dialogtestlist", u"", kFirst, WS_TABSTOP, 0, Rect::FromSize(7, 7, 60, 40), {}});
    t.items.push_back({u"NoSuchClass", u"", kSecond, 0, 0, Rect::FromSize(7, 50, 60, 12), {}});
    TestDialog dialog(t);
    ASSERT_TRUE(dialog.Create(Host()));
    // The cast succeeds only if the control is the very type the factory makes.
    auto* list = dynamic_cast<RecordingWindow*>(dialog.Control(kFirst));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(GetParent(list->GetHwnd()), dialog.GetHwnd());
    EXPECT_EQ(list->Count(WM_CREATE), 1u);
    // A class nobody made is left out, as before.
    EXPECT_EQ(dialog.Control(kSecond), nullptr);
    DestroyWindow(dialog.GetHwnd());
    EXPECT_TRUE(ClassRegistry::Unregister(u"DialogTestList"));
}

}  // namespace
}  // namespace plat::test

namespace plat::test {
namespace {

// What the two hooks of the next test saw, in the order they saw it.
struct HookCall {
    // 'a' stands for FirstHook and 'b' for SecondHook.
    char hook;
    int32_t code;
    MsgId message;
    uint32_t key;
    // Tells whether the message carried a window handle. It does in a dialog; in the message box
    // and in the menu's record checked below it does not.
    bool hasWindow;
    friend bool operator==(const HookCall&, const HookCall&) = default;
};
// Globals, because the hooks are plain functions and cannot capture anything. Each hook also needs
// its own handle in order to pass a message on.
std::vector<HookCall> g_hookCalls;
HHook g_first, g_second;
// The key the first hook consumes; the second passes everything on.
uint32_t g_consumed = 0;

LResult FirstHook(int32_t code, WParam wParam, Msg* msg) {
    if (msg->message == WM_KEYDOWN)
        g_hookCalls.push_back({'a', code, msg->message, uint32_t(msg->wParam), bool(msg->hwnd)});
    // A non-zero result without a call to the next hook consumes the key. Key-downs are recorded
    // before that, so a consumed key is in the log as well.
    if (msg->message == WM_KEYDOWN && msg->wParam == g_consumed) return 1;
    return CallNextMessageFilterHook(g_first, code, wParam, msg);
}

LResult SecondHook(int32_t code, WParam wParam, Msg* msg) {
    if (msg->message == WM_KEYDOWN)
        g_hookCalls.push_back({'b', code, msg->message, uint32_t(msg->wParam), bool(msg->hwnd)});
    // Returns the next hook's answer unchanged; otherwise the loop would not learn that FirstHook
    // consumed the key.
    return CallNextMessageFilterHook(g_second, code, wParam, msg);
}

// The thread's message-filter hooks see every key of a modal loop (a dialog, a message box, a
// menu), the last installed first, before the dialog manager, the box or the menu; a key one
// consumes goes no further. Outside modal loops they see nothing.
TEST_F(DialogTest, MessageFilterHooksSeeTheKeysOfModalLoopsAndMayConsumeThem) {
    constexpr int32_t kEdit = 300;
    g_hookCalls.clear();
    // Installed first, so it is called last. That is why 'b' comes before 'a' in each pair of
    // records below.
    g_first = SetMessageFilterHook(&FirstHook);
    g_second = SetMessageFilterHook(&SecondHook);
    ASSERT_TRUE(g_first && g_second);
    g_consumed = VK_RETURN;

    Press(Host(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(g_hookCalls.empty()) << "no modal loop runs";

    DialogTemplate t;
    t.title = u"Hooked";
    t.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    t.rect = Rect::FromSize(0, 0, 160, 90);
    t.items.push_back({u"Edit", u"", kEdit, WS_TABSTOP, 0, Rect::FromSize(7, 7, 80, 12), {}});
    t.items.push_back(
        {u"Button", u"OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, Rect::FromSize(50, 70, 50, 14), {}});
    t.items.push_back({u"Button", u"Cancel", IDCANCEL, WS_TABSTOP, 0, Rect::FromSize(104, 70, 50, 14), {}});
    TestDialog dialog(t);
    const MsgId press = RegisterWindowMessage(u"DialogTest::HookedPress");
    dialog.onMessage = [&](Hwnd h, MsgId msg, WParam wParam, LParam, LResult&) {
        if (msg == WM_INITDIALOG) PostMessage(h, press);
        // Had Enter got through, the dialog would have ended with IDOK; the result IDCANCEL shows
        // that Escape was the first key to reach the dialog manager.
        if (msg == press) {
            const Hwnd edit = GetDlgItem(h, kEdit);
            SetFocus(edit);
            // Consumed: OK is not pressed. Escape goes on to the dialog manager.
            Press(edit, Qt::Key_Return, QStringLiteral("\r"));
            Press(edit, Qt::Key_Escape, QStringLiteral("\x1b"));
        }
        if (msg == WM_COMMAND && (LoWord(wParam) == IDOK || LoWord(wParam) == IDCANCEL))
            EndDialog(h, LoWord(wParam));
        return false;
    };
    EXPECT_EQ(dialog.DoModal(Host()), IDCANCEL);
    const std::vector<HookCall> inDialog{{'b', MSGF_DIALOGBOX, WM_KEYDOWN, VK_RETURN, true},
                                         {'a', MSGF_DIALOGBOX, WM_KEYDOWN, VK_RETURN, true},
                                         {'b', MSGF_DIALOGBOX, WM_KEYDOWN, VK_ESCAPE, true},
                                         {'a', MSGF_DIALOGBOX, WM_KEYDOWN, VK_ESCAPE, true}};
    EXPECT_EQ(g_hookCalls, inDialog);

    // The message box: Enter, which would press its default OK, is consumed; Escape cancels it.
    g_hookCalls.clear();
    // MessageBox returns after it was closed, so its keys have to come from a timer that fires
    // inside its loop.
    QTimer boxScript;
    int step = 0;
    QObject::connect(&boxScript, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        // The timer may fire before the box is up. Such a tick is skipped without using up a step,
        // so the first key sent is still Enter.
        if (!box) return;
        QKeyEvent key(QEvent::KeyPress, step == 0 ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier);
        ++step;
        QApplication::sendEvent(box, &key);
    });
    boxScript.start(0);
    EXPECT_EQ(MessageBox(Host(), u"Go on?", u"Hooked", MB_OKCANCEL), IDCANCEL);
    boxScript.stop();
    const std::vector<HookCall> inBox{{'b', MSGF_MESSAGEBOX, WM_KEYDOWN, VK_RETURN, false},
                                      {'a', MSGF_MESSAGEBOX, WM_KEYDOWN, VK_RETURN, false},
                                      {'b', MSGF_MESSAGEBOX, WM_KEYDOWN, VK_ESCAPE, false},
                                      {'a', MSGF_MESSAGEBOX, WM_KEYDOWN, VK_ESCAPE, false}};
    EXPECT_EQ(g_hookCalls, inBox);

    // A menu: Escape, which would dismiss it, is consumed; Down and Enter choose the second item.
    g_hookCalls.clear();
    g_consumed = VK_ESCAPE;
    PopupMenu menu;
    menu.AppendItem(10, u"First");
    menu.AppendItem(20, u"Second");
    QTimer menuScript;
    // Escape is swallowed and the menu stays open. The first Down selects "First", the second
    // selects "Second", and Return chooses it, which gives the id 20.
    const Qt::Key menuKeys[] = {Qt::Key_Escape, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return};
    size_t menuStep = 0;
    QObject::connect(&menuScript, &QTimer::timeout, [&] {
        QWidget* popup = QApplication::activePopupWidget();
        // Ticks without an open menu or beyond the last key do nothing.
        if (!popup || menuStep >= std::size(menuKeys)) return;
        QKeyEvent key(QEvent::KeyPress, menuKeys[menuStep++], Qt::NoModifier);
        QApplication::sendEvent(popup, &key);
    });
    menuScript.start(0);
    // TPM_RETURNCMD makes the call return the id of the chosen item.
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 60, 60, Host()), 20u);
    menuScript.stop();
    // Four keys seen by two hooks. This check aborts on failure because a record is read by index
    // below.
    ASSERT_EQ(g_hookCalls.size(), 8u);
    for (size_t i = 0; i < g_hookCalls.size(); ++i) EXPECT_EQ(g_hookCalls[i].code, MSGF_MENU) << i;
    // Record 0 is SecondHook's view of Escape and record 1 FirstHook's, the call that consumed it.
    EXPECT_EQ(g_hookCalls[1], (HookCall{'a', MSGF_MENU, WM_KEYDOWN, VK_ESCAPE, false}));

    EXPECT_TRUE(UnhookMessageFilterHook(g_second));
    // A handle works once: the hook is already gone, so the second removal reports false. Both
    // hooks have to be out before the next test opens a modal loop.
    EXPECT_FALSE(UnhookMessageFilterHook(g_second));
    EXPECT_TRUE(UnhookMessageFilterHook(g_first));
    ResetKeyState();
}

}  // namespace
}  // namespace plat::test
