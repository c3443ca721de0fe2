/*
 * Sends hand-made Qt mouse, wheel, leave and key events to the widgets of layer windows and checks
 * which window messages come out, in which order and with which parameters. Two recording children
 * of the host window receive the mouse, focus and capture traffic, and a logging edit shows that
 * handlers see input before the text changes. Capture, focus and the key table live outside the
 * fixture, so capture and keys are reset around the tests. SendKey does not touch the key table
 * itself, so tests with held modifiers set them through SetKeyDown around the call.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include "RecordingWindow.h"
#include "TestHarness.h"
#include "platform/windows/Capture.h"
#include "platform/controls/EditControl.h"
#include "platform/windows/Focus.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageFilter.h"
#include "platform/windows/MessageLoop.h"
#include "platform/core/Messages.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"

namespace plat::test {
namespace {

class InputTest : public ActiveWindowTest {
protected:
    // The base class goes first, since the children need its Host() window. In host coordinates
    // child covers columns 100 to 179 and rows 50 to 109, other covers 10 to 49 both ways, so they
    // do not overlap.
    void SetUp() override {
        ActiveWindowTest::SetUp();
        ResetKeyState();
        ASSERT_TRUE(child.Create(Host(), Rect::FromSize(100, 50, 80, 60), {}, WS_CHILD | WS_VISIBLE));
        ASSERT_TRUE(other.Create(Host(), Rect::FromSize(10, 10, 40, 40), {}, WS_CHILD | WS_VISIBLE));
    }
    // Capture and key state are no members of the fixture and would otherwise carry over into the
    // next test.
    void TearDown() override {
        ReleaseCapture();
        ResetKeyState();
        ActiveWindowTest::TearDown();
    }

    // A Qt mouse event at a point of the host's client area, sent to the widget of target.
    static void SendMouse(Hwnd target, QEvent::Type type, Point hostPoint, uint64_t time,
                          Qt::MouseButton button = Qt::LeftButton) {
        QWidget* w = WidgetOf(target);
        // The point is taken in the client area of the target's parent, which is the host for both
        // children, or in the target's own when it has no parent. Host point (120, 70) sent to
        // child, which sits at (100, 50), becomes local (20, 20).
        const Point screen = ClientToScreen(target == Hwnd{}    ? Hwnd{}
                                            : GetParent(target) ? GetParent(target)
                                                                : target,
                                            hostPoint);
        const Point local = ScreenToClient(target, screen);
        // Qt reports the buttons held after the event: none once the button is released, and none
        // for the plain moves sent here. A move also names no button that caused it.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                                             ? Qt::NoButton
                                             : Qt::MouseButtons(button);
        QMouseEvent e(type, QPointF(local.x, local.y), QPointF(screen.x, screen.y),
                      type == QEvent::MouseMove ? Qt::NoButton : button, buttons, Qt::NoModifier);
        // Sets the spacing of clicks by the event's own time, so double-click tests need no
        // waiting.
        e.setTimestamp(time);
        QApplication::sendEvent(w, &e);
    }

    RecordingWindow child;
    RecordingWindow other;
};

// The button and wheel messages of a window in order of arrival. Moves are left out, so tests can
// compare exact click sequences.
std::vector<MsgId> MouseIds(const RecordingWindow& w) {
    std::vector<MsgId> out;
    for (const auto& e : w.log) {
        if (e.msg >= WM_MOUSEFIRST && e.msg <= WM_MOUSELAST && e.msg != WM_MOUSEMOVE) out.push_back(e.msg);
    }
    return out;
}

TEST_F(InputTest, DoubleClickArrivesInPlaceOfTheSecondPress) {
    const Point at{120, 70};
    SendMouse(child.GetHwnd(), QEvent::MouseButtonPress, at, 1000);
    SendMouse(child.GetHwnd(), QEvent::MouseButtonRelease, at, 1010);
    // The second click arrives as two Qt events with the same time, a press and a double click.
    // Together they have to give a single WM_LBUTTONDBLCLK and no extra WM_LBUTTONDOWN.
    SendMouse(child.GetHwnd(), QEvent::MouseButtonPress, at, 1100);
    SendMouse(child.GetHwnd(), QEvent::MouseButtonDblClick, at, 1100);
    SendMouse(child.GetHwnd(), QEvent::MouseButtonRelease, at, 1110);
    // A third press is a press again.
    SendMouse(child.GetHwnd(), QEvent::MouseButtonPress, at, 1150);
    // The press at 1150 comes only 50 ms after the second one, yet counts as a new press: a double
    // click uses up the press before it.
    EXPECT_EQ(MouseIds(child), (std::vector<MsgId>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                                                   WM_LBUTTONUP, WM_LBUTTONDOWN}));
    const auto downs = child.Only(WM_LBUTTONDOWN);
    EXPECT_EQ(UnpackPoint(downs[0].lParam), (Point{20, 20}));
    EXPECT_EQ(downs[0].wParam & MK_LBUTTON, MK_LBUTTON);
}

TEST_F(InputTest, PressesFarApartInTimeAreTwoClicks) {
    const Point at{120, 70};
    SendMouse(child.GetHwnd(), QEvent::MouseButtonPress, at, 1000);
    SendMouse(child.GetHwnd(), QEvent::MouseButtonRelease, at, 1010);
    // Same point and button, ten seconds later, so time alone keeps this from being a double
    // click.
    SendMouse(child.GetHwnd(), QEvent::MouseButtonPress, at, 1000 + 10'000);
    EXPECT_EQ(child.Count(WM_LBUTTONDOWN), 2u);
    EXPECT_EQ(child.Count(WM_LBUTTONDBLCLK), 0u);
}

TEST_F(InputTest, CapturedWindowGetsMovesOutsideItselfAsNegativeCoordinates) {
    SetCapture(child.GetHwnd());
    // The pointer is over the other child, left of and above the captured one.
    SendMouse(other.GetHwnd(), QEvent::MouseMove, {30, 20}, 1000);
    ASSERT_EQ(child.Count(WM_MOUSEMOVE), 1u);
    // Host point (30, 20) less child's origin (100, 50) gives (-70, -30). The coordinates are
    // packed into 16-bit words, so -70 travels as 0xFFBA and has to be read back as signed.
    EXPECT_EQ(UnpackPoint(child.Only(WM_MOUSEMOVE)[0].lParam), (Point{-70, -30}));
    EXPECT_EQ(other.Count(WM_MOUSEMOVE), 0u);
    // The cursor position follows the event just sent, also while a window has the capture.
    EXPECT_EQ(GetCursorPos(), ClientToScreen(Host(), {30, 20}));
}

TEST_F(InputTest, SetCursorLastsUntilTheNextMove) {
    SendMouse(child.GetHwnd(), QEvent::MouseMove, {120, 70}, 1000);
    SetCursor(LoadCursor(IDC_SIZEWE));
    EXPECT_EQ(WidgetOf(child.GetHwnd())->cursor().shape(), Qt::SizeHorCursor);
    // The window does not answer WM_SETCURSOR: the next move brings the arrow back.
    SendMouse(child.GetHwnd(), QEvent::MouseMove, {121, 70}, 1010);
    EXPECT_EQ(WidgetOf(child.GetHwnd())->cursor().shape(), Qt::ArrowCursor);
    // One WM_SETCURSOR for each of the two moves; the SetCursor call in between sends none.
    EXPECT_EQ(child.Count(WM_SETCURSOR), 2u);
}

TEST_F(InputTest, WheelGoesToTheWindowUnderThePointerInScreenCoordinates) {
    // The focus is put on the other window to show that the pointer, not the focus, picks the
    // receiver.
    SetFocus(other.GetHwnd());
    const Point screen = ClientToScreen(child.GetHwnd(), {5, 6});
    // An angle of -240 is two wheel steps of 120 towards the user.
    QWheelEvent e(QPointF(5, 6), QPointF(screen.x, screen.y), QPoint(), QPoint(0, -240), Qt::NoButton,
                  Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(WidgetOf(child.GetHwnd()), &e);
    ASSERT_EQ(child.Count(WM_MOUSEWHEEL), 1u);
    const auto wheel = child.Only(WM_MOUSEWHEEL)[0];
    // The high word is unsigned, 65296 here; the cast brings back -240.
    EXPECT_EQ(int16_t(HiWord(wheel.wParam)), -240);
    EXPECT_EQ(LoWord(wheel.wParam), MK_CONTROL);
    // Unlike the button and move messages, the wheel message carries screen coordinates.
    EXPECT_EQ(UnpackPoint(wheel.lParam), screen);
    EXPECT_EQ(other.Count(WM_MOUSEWHEEL), 0u);
}

TEST_F(InputTest, LeaveOnlyAfterTrackMouseEvent) {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(WidgetOf(child.GetHwnd()), &leave);
    EXPECT_EQ(child.Count(WM_MOUSELEAVE), 0u);
    // Qt clears this flag when a widget gets a Leave, so it is set again, as an Enter would do,
    // before leave tracking is asked for.
    WidgetOf(child.GetHwnd())->setAttribute(Qt::WA_UnderMouse, true);
    ASSERT_TRUE(TrackMouseEvent({TME_LEAVE, child.GetHwnd()}));
    QApplication::sendEvent(WidgetOf(child.GetHwnd()), &leave);
    QApplication::sendEvent(WidgetOf(child.GetHwnd()), &leave);
    // Two Leave events give one message, because a tracking request is used up by the first.
    EXPECT_EQ(child.Count(WM_MOUSELEAVE), 1u);
}

// An edit whose handlers log keys and characters before the text sees them.
class LoggingEdit : public EditControl {
public:
    // Returning true ends the message here and the edit's own handling does not run; false lets it
    // go on. Keys and characters are logged before either happens, so a swallowed character still
    // appears in the log.
    bool ProcessWindowMessage(Hwnd, MsgId msg, WParam wParam, LParam, LResult& result, uint32_t) override {
        if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN || msg == WM_CHAR || msg == WM_SYSCHAR) {
            // The text and the Enter count are read while the message is being handled, which lets
            // a test prove that the widget had not acted yet.
            log.push_back({msg, wParam, textBefore(), returnsSeen});
        }
        if (msg == WM_SETFOCUS) {
            ++focusGained;
        }
        if (msg == WM_LBUTTONDOWN) {
            ++clicks;
            if (swallowClicks) {
                return true;
            }
        }
        // Only the character is held back; its key-down has already passed. The default of 0
        // matches no ordinary typed character.
        if (msg == WM_CHAR && wParam == swallow) {
            result = 0;
            return true;
        }
        return false;
    }
    std::u16string textBefore() { return GetWindowText(GetHwnd()); }
    struct Entry {
        MsgId msg;
        WParam wParam;
        std::u16string text;
        int returns = 0;  // Enter presses the widget had seen by then
        // Compares all four fields, whereas the printer below leaves out returns: two entries that
        // print alike may still differ in it.
        bool operator==(const Entry&) const = default;
        friend void PrintTo(const Entry& e, std::ostream* os) {
            *os << std::hex << e.msg << "/" << e.wParam << "/"
                << QString::fromStdU16String(e.text).toStdString();
        }
    };
    std::vector<Entry> log;
    WParam swallow = 0;
    // Raised by a test's slot on returnPressed, not by this class.
    int returnsSeen = 0;
    int focusGained = 0;
    int clicks = 0;
    bool swallowClicks = false;
};

// Focus order ---------------------------------------------------------------------------------

TEST_F(InputTest, FocusPairGoesToTheOldWindowFirst) {
    std::vector<std::pair<Hwnd, MsgId>> order;
    // Both windows write into one vector, since their separate logs could not show the order
    // between them. Returning false leaves the messages to their normal handling.
    const auto log = [&order](RecordingWindow& w) {
        w.handler = [&order, &w](MsgId msg, WParam, LParam, LResult&) {
            if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS) order.emplace_back(w.GetHwnd(), msg);
            return false;
        };
    };
    log(child);
    log(other);
    SetFocus(child.GetHwnd());
    EXPECT_EQ(SetFocus(other.GetHwnd()), child.GetHwnd());
    EXPECT_EQ(order, (std::vector<std::pair<Hwnd, MsgId>>{{child.GetHwnd(), WM_SETFOCUS},
                                                          {child.GetHwnd(), WM_KILLFOCUS},
                                                          {other.GetHwnd(), WM_SETFOCUS}}));
    // Each message names the other side in wParam: WM_KILLFOCUS the window that gains the focus,
    // WM_SETFOCUS the one that lost it.
    EXPECT_EQ(Hwnd::FromParam(child.Only(WM_KILLFOCUS)[0].wParam), other.GetHwnd());
    EXPECT_EQ(Hwnd::FromParam(other.Only(WM_SETFOCUS)[0].wParam), child.GetHwnd());
    EXPECT_EQ(GetFocus(), other.GetHwnd());
}

TEST_F(InputTest, KillFocusHandlerMayDestroyItsWindow) {
    auto doomed = std::make_unique<RecordingWindow>();
    ASSERT_TRUE(doomed->Create(Host(), Rect::FromSize(0, 0, 10, 10), {}, WS_CHILD | WS_VISIBLE));
    const Hwnd h = doomed->GetHwnd();
    RecordingWindow* raw = doomed.get();
    // Destroys the window in the middle of the SetFocus call that takes the focus from it. Only
    // the window goes; the RecordingWindow object, which owns this handler, lives until the reset
    // at the end.
    doomed->handler = [&doomed, raw](MsgId msg, WParam, LParam, LResult&) {
        if (msg == WM_KILLFOCUS) DestroyWindow(raw->GetHwnd());
        return false;
    };
    SetFocus(h);
    SetFocus(child.GetHwnd());
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(GetFocus(), child.GetHwnd());
    // The new window still gets its WM_SETFOCUS, and gets it once, although the old one vanished
    // on the way.
    EXPECT_EQ(child.Count(WM_SETFOCUS), 1u);
    doomed.reset();
}

TEST_F(InputTest, QtFocusMoveGivesOnePair) {
    LoggingEdit edit;
    ASSERT_TRUE(edit.Create(Host(), Rect::FromSize(10, 100, 100, 24), u"x", WS_CHILD | WS_VISIBLE));
    SetFocus(child.GetHwnd());
    // Drops the WM_SETFOCUS that child got just now, so the counts below cover only the moves to
    // the edit and back.
    child.log.clear();
    // A click into the edit moves Qt's focus on its own.
    WidgetOf(edit.GetHwnd())->findChild<QLineEdit*>()->setFocus(Qt::MouseFocusReason);
    // Qt's focus is on the line edit inside, but the layer reports the edit window that holds it.
    EXPECT_EQ(GetFocus(), edit.GetHwnd());
    EXPECT_EQ(child.Count(WM_KILLFOCUS), 1u);
    EXPECT_EQ(edit.focusGained, 1);
    SetFocus(child.GetHwnd());
    EXPECT_EQ(child.Count(WM_SETFOCUS), 1u);
    EXPECT_EQ(GetFocus(), child.GetHwnd());
}

TEST_F(InputTest, ClickIntoAnEditGoesPastItsHandlersFirst) {
    for (const bool swallow : {true, false}) {
        SCOPED_TRACE(swallow);
        LoggingEdit edit;
        ASSERT_TRUE(edit.Create(Host(), Rect::FromSize(10, 100, 200, 24), u"abcdef", WS_CHILD | WS_VISIBLE));
        edit.swallowClicks = swallow;
        SetFocus(child.GetHwnd());
        QLineEdit* line = WidgetOf(edit.GetHwnd())->findChild<QLineEdit*>();
        line->setCursorPosition(0);
        // Halfway across the field is well to the right of the first character, so a click that
        // gets through moves the caret away from 0.
        const QPoint at(line->width() / 2, line->height() / 2);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, at, line->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            // The rounds lie four seconds apart, so the second press is not taken for a double
            // click.
            e.setTimestamp(swallow ? 5000 : 9000);
            QApplication::sendEvent(line, &e);
        }
        // The handler sees the click in both rounds, whether or not it swallows it.
        EXPECT_EQ(edit.clicks, 1);
        // Only a click the edit's handlers let through moves the caret and the focus.
        EXPECT_EQ(line->cursorPosition() > 0, !swallow);
        EXPECT_EQ(GetFocus() == edit.GetHwnd(), !swallow);
    }
}

// Capture ---------------------------------------------------------------------------------------

TEST_F(InputTest, CaptureChangesTellTheOldOwner) {
    // SetCapture returns the previous owner, here none.
    EXPECT_EQ(SetCapture(child.GetHwnd()), Hwnd{});
    EXPECT_EQ(SetCapture(other.GetHwnd()), child.GetHwnd());
    ASSERT_EQ(child.Count(WM_CAPTURECHANGED), 1u);
    // WM_CAPTURECHANGED goes to the window losing the capture and names the new owner in lParam;
    // after a plain release that is 0.
    EXPECT_EQ(Hwnd::FromParam(WParam(child.Only(WM_CAPTURECHANGED)[0].lParam)), other.GetHwnd());
    EXPECT_TRUE(ReleaseCapture());
    ASSERT_EQ(other.Count(WM_CAPTURECHANGED), 1u);
    EXPECT_EQ(other.Only(WM_CAPTURECHANGED)[0].lParam, 0);
    EXPECT_EQ(GetCapture(), Hwnd{});
}

TEST_F(InputTest, DestroyedCaptureWindowReleasesTheCapture) {
    SetCapture(child.GetHwnd());
    DestroyWindow(child.GetHwnd());
    EXPECT_EQ(GetCapture(), Hwnd{});
    // The next capture owner has nobody to tell.
    SetCapture(other.GetHwnd());
    EXPECT_EQ(GetCapture(), other.GetHwnd());
}

// Keys ------------------------------------------------------------------------------------------

void SendKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods, const QString& text) {
    // One tap of a key. The modifiers travel in the events alone, so GetKeyState shows them only
    // if the test also calls SetKeyDown.
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
}

TEST_F(InputTest, EditSeesKeysAndCharactersBeforeTheText) {
    LoggingEdit edit;
    ASSERT_TRUE(edit.Create(Host(), Rect::FromSize(10, 100, 200, 24), u"ab", WS_CHILD | WS_VISIBLE));
    QLineEdit* line = WidgetOf(edit.GetHwnd())->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    SetFocus(edit.GetHwnd());
    line->setCursorPosition(2);
    QObject::connect(line, &QLineEdit::returnPressed, [&edit] { ++edit.returnsSeen; });

    SendKey(line, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    SendKey(line, Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
    // From here the character d is logged but kept from the text, which stays at abc.
    edit.swallow = 'd';
    SendKey(line, Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
    SetKeyDown(VK_CONTROL, true);
    SendKey(line, Qt::Key_A, Qt::ControlModifier, QString());
    SetKeyDown(VK_CONTROL, false);
    EXPECT_EQ(line->text(), QStringLiteral("abc"));
    EXPECT_EQ(line->selectedText(), QStringLiteral("abc"));  // Ctrl+A reached the widget
    SetKeyDown(VK_MENU, true);
    SendKey(line, Qt::Key_X, Qt::AltModifier, QStringLiteral("x"));
    // Alt with Ctrl is no system key.
    SetKeyDown(VK_CONTROL, true);
    SendKey(line, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier, QString());
    SetKeyDown(VK_CONTROL, false);
    SetKeyDown(VK_MENU, false);

    using E = LoggingEdit::Entry;
    EXPECT_EQ(edit.returnsSeen, 1);
    // Each row is message, key or character, the text before it, and the Enter presses seen by
    // then. The first two rows have 0 there, so the handlers ran before returnPressed. Ctrl+A
    // arrives as character 1, its control code. The last row shows x because Ctrl+A had selected
    // abc and the x then replaced it; with no text in its event, Ctrl+Alt+Y gives no character.
    EXPECT_EQ(edit.log, (std::vector<E>{{WM_KEYDOWN, VK_RETURN, u"ab"},
                                        {WM_CHAR, 13, u"ab"},
                                        {WM_KEYDOWN, 'C', u"ab", 1},
                                        {WM_CHAR, 'c', u"ab", 1},
                                        {WM_KEYDOWN, 'D', u"abc", 1},
                                        {WM_CHAR, 'd', u"abc", 1},
                                        {WM_KEYDOWN, 'A', u"abc", 1},
                                        {WM_CHAR, 1, u"abc", 1},
                                        {WM_SYSKEYDOWN, 'X', u"abc", 1},
                                        {WM_SYSCHAR, 'x', u"abc", 1},
                                        {WM_KEYDOWN, 'Y', u"x", 1}}));
}

TEST_F(InputTest, KeyStateTableTracksSides) {
    struct Case {
        uint32_t vk;
        std::vector<uint32_t> down;
    };
    // A plain key code also marks its left key, and a sided code also marks the plain one. The
    // release has to clear both entries.
    const std::vector<Case> cases = {
        {VK_SHIFT, {VK_SHIFT, VK_LSHIFT}},
        {VK_RCONTROL, {VK_CONTROL, VK_RCONTROL}},
        {VK_MENU, {VK_MENU, VK_LMENU}},
    };
    for (const Case& c : cases) {
        ResetKeyState();
        SetKeyDown(c.vk, true);
        // A negative state means the key is down.
        for (uint32_t vk : c.down) EXPECT_LT(GetKeyState(vk), 0) << c.vk << " " << vk;
        SetKeyDown(c.vk, false);
        for (uint32_t vk : c.down) EXPECT_GE(GetKeyState(vk), 0) << c.vk << " " << vk;
    }
    // AltGr from Qt: right Alt and left Ctrl.
    ResetKeyState();
    QKeyEvent altGr(QEvent::KeyPress, Qt::Key_AltGr, Qt::NoModifier);
    QApplication::sendEvent(WidgetOf(child.GetHwnd()), &altGr);
    EXPECT_LT(GetKeyState(VK_RMENU), 0);
    EXPECT_LT(GetKeyState(VK_LCONTROL), 0);
    // The opposite sides have to stay up, otherwise AltGr could not be told from the left Alt or
    // the right Ctrl.
    EXPECT_GE(GetKeyState(VK_LMENU), 0);
    EXPECT_GE(GetKeyState(VK_RCONTROL), 0);
}

// Keys that go to a widget of no window of the layer (an open menu's popup) still count: the
// command the menu sends reads them.
TEST_F(InputTest, KeyStateFollowsKeysOfWidgetsOutsideTheLayer) {
    ResetKeyState();
    // A bare Qt widget with no layer window behind it, standing in for the popup of an open menu.
    QWidget popup;
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(&popup, &shift);
    QKeyEvent control(QEvent::KeyPress, Qt::Key_Control, Qt::ShiftModifier | Qt::ControlModifier);
    QApplication::sendEvent(&popup, &control);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::ControlModifier);
    QApplication::sendEvent(&popup, &release);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    // Control was pressed above but not released, so it is still down in the table.
    ResetKeyState();
}

}  // namespace
}  // namespace plat::test

namespace plat::test {
namespace {

// Takes Ctrl+O as an accelerator would, and notes what it was offered.
class AcceleratorFilter : public MessageFilter {
public:
    // Returning true takes the message, so it goes no further. Offers are noted first, including
    // those it takes. Ctrl is read from the key table, not from the message.
    bool PreTranslateMessage(Msg& msg) override {
        seen.push_back(msg.message);
        return msg.message == WM_KEYDOWN && msg.wParam == 'O' && GetKeyState(VK_CONTROL) < 0;
    }
    std::vector<MsgId> seen;
};

TEST_F(InputTest, RealKeyPressesMeetTheMessageFiltersFirst) {
    MessageLoop loop;
    AcceleratorFilter filter;
    loop.AddMessageFilter(&filter);
    LoggingEdit edit;
    ASSERT_TRUE(edit.Create(Host(), Rect::FromSize(10, 100, 200, 24), u"", WS_CHILD | WS_VISIBLE));
    QLineEdit* line = WidgetOf(edit.GetHwnd())->findChild<QLineEdit*>();
    SetFocus(edit.GetHwnd());

    SendKey(line, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    // The filter is offered the key-down and key-up but not the character. The edit's log also has
    // two entries, but those are the key-down and the character, as LoggingEdit does not record
    // key-ups.
    EXPECT_EQ(filter.seen, (std::vector<MsgId>{WM_KEYDOWN, WM_KEYUP}));
    EXPECT_EQ(edit.log.size(), 2u);  // key-down and character reached the edit

    SetKeyDown(VK_CONTROL, true);
    // The event carries the control code of Ctrl+O, 15, as its text, so a WM_CHAR would follow if
    // the key-down were not taken.
    SendKey(line, Qt::Key_O, Qt::ControlModifier, QStringLiteral("\x0f"));
    SetKeyDown(VK_CONTROL, false);
    EXPECT_EQ(edit.log.size(), 2u) << "the filter took Ctrl+O: neither key-down nor character";
    EXPECT_EQ(line->text(), QStringLiteral("x"));
    // The loop was given a pointer to a local object, so the filter is taken out before it goes
    // away.
    loop.RemoveMessageFilter(&filter);
}

}  // namespace
}  // namespace plat::test
