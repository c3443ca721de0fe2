/*
 * Creates the controls under a recording parent and checks them from two sides: through the
 * messages a program sends, and through the Qt widget inside each control, found with findChild,
 * which stands in for the user. What a control reports arrives in the parent's log as WM_COMMAND
 * or WM_NOTIFY, and a handler on the parent can inspect or answer it. Several tests clear that log
 * after their preparations, so that only the step under test is counted. One test stands apart and
 * checks the metrics of the message font.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcutEvent>
#include <QWheelEvent>

#include "RecordingWindow.h"
#include "TestHarness.h"
#include "platform/drawing/Brush.h"
#include "platform/controls/ButtonControl.h"
#include "platform/core/Codes.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/Font.h"
#include "platform/controls/ControlColor.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/controls/DateTimePickerControl.h"
#include "platform/windows/Dpi.h"
#include "platform/drawing/MessageFont.h"
#include "platform/controls/EditControl.h"
#include "platform/windows/Focus.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Notifications.h"
#include "platform/controls/ProgressBarControl.h"
#include "platform/controls/StaticControl.h"
#include "platform/QtBridge.h"
#include "platform/core/Styles.h"

namespace plat::test {
namespace {

// Controls as children of a recording parent, which hears their notifications.
class ControlsTest : public ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        ASSERT_TRUE(parent.Create(Host(), Rect::FromSize(0, 0, 320, 200), {}, WS_CHILD | WS_VISIBLE));
    }
    // Creates a control at a fixed place in the parent, as a visible child with the given style
    // bits added. The id defaults to 5, which is the number expected in the low word of the
    // commands.
    template <class Control>
    Hwnd Make(Control& control, uint32_t style, std::u16string_view text = {}, int32_t id = 5) {
        return control.Create(parent.GetHwnd(), Rect::FromSize(10, 10, 200, 60), text,
                              WS_CHILD | WS_VISIBLE | style, 0, id);
    }
    // Notification codes in the order they arrived, taken from the high word of each command. The
    // sender is not told apart, so it suits tests with a single control.
    std::vector<uint16_t> Codes() const {
        std::vector<uint16_t> out;
        for (const auto& e : parent.Only(WM_COMMAND)) out.push_back(HiWord(e.wParam));
        return out;
    }
    // Hands the key press directly to the widget and returns when it has been handled, so the
    // result can be checked on the next line without draining.
    static void Type(QWidget* target, Qt::Key key, const QString& text) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &e);
    }

    RecordingWindow parent;
};

TEST_F(ControlsTest, EditSelectionInBothKinds) {
    struct Case {
        uint32_t style;
        int start, end;
        uint32_t wantStart, wantEnd;
    };
    // Start and end as sent, then as expected back. The text has 5 characters, so an end of -1 or
    // 99 becomes 5, and 4 to 1 is put in order as 1 to 4.
    const Case cases[] = {
        {0, 1, 3, 1, 3},
        {0, 2, -1, 2, 5},  // -1: to the end
        {0, 4, 1, 1, 4},   // backwards: the caret at the start
        {ES_MULTILINE, 1, 3, 1, 3},
        {ES_MULTILINE, 0, 99, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.start << "-" << c.end);
        EditControl edit;
        const Hwnd h = Make(edit, c.style, u"hello");
        SendMessage(h, EM_SETSEL, WParam(intptr_t(c.start)), c.end);
        // 9 is expected in no case, so a value the control failed to write would be noticed.
        uint32_t start = 9, end = 9;
        const LResult packed = SendMessage(h, EM_GETSEL, WParam(&start), LParam(&end));
        EXPECT_EQ(start, c.wantStart);
        EXPECT_EQ(end, c.wantEnd);
        // The reply repeats both ends, start in the low word and end in the high word.
        EXPECT_EQ(packed, MakeLParam(int32_t(c.wantStart), int32_t(c.wantEnd)));
        SendMessage(h, EM_REPLACESEL, 0, LParam(u"_"));
        const std::u16string hello = u"hello";
        // The selection is replaced, the rest stays: 2 to 5 of "hello" leaves "he_".
        EXPECT_EQ(GetWindowText(h), hello.substr(0, c.wantStart) + u"_" + hello.substr(c.wantEnd));
    }
}

TEST_F(ControlsTest, EditChangeAndCharacterRules) {
    EditControl edit;
    const Hwnd h = Make(edit, ES_UPPERCASE | ES_AUTOHSCROLL, u"a");
    EXPECT_TRUE(Codes().empty());  // the text given to Create is no change
    // The control's own widget is a container; keys have to go to the line edit inside it.
    QLineEdit* line = WidgetOf(h)->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    // Taking the focus may itself be reported to the parent, so the log is cleared afterwards, not
    // before.
    SetFocus(h);
    parent.log.clear();
    line->setCursorPosition(1);
    Type(line, Qt::Key_B, QStringLiteral("b"));
    Type(line, Qt::Key_Tab, QStringLiteral("\t"));  // a single-line edit has no use for Tab
    EXPECT_EQ(GetWindowText(h), u"AB");
    // One code for two keys: the letter changed the text, the Tab did not. The upper-case rule
    // reached both the text given to Create and the typed letter.
    EXPECT_EQ(Codes(), (std::vector<uint16_t>{EN_CHANGE}));
    // A text set later by the program does count as a change, unlike the text given to Create, and
    // it too is turned into capitals.
    SetWindowText(h, u"set");
    EXPECT_EQ(GetWindowText(h), u"SET");
    EXPECT_EQ(Codes(), (std::vector<uint16_t>{EN_CHANGE, EN_CHANGE}));
    EXPECT_EQ(LoWord(parent.Only(WM_COMMAND)[0].wParam), 5);
    EXPECT_EQ(Hwnd::FromParam(WParam(parent.Only(WM_COMMAND)[0].lParam)), h);

    // The formatting rectangle is read back just as it was set.
    Rect format{4, 2, 150, 20};
    SendMessage(h, EM_SETRECT, 0, LParam(&format));
    Rect back;
    SendMessage(h, EM_GETRECT, 0, LParam(&back));
    EXPECT_EQ(back, format);
}

TEST_F(ControlsTest, MultiLineEditTakesEnterOnlyWithWantReturn) {
    struct Case {
        uint32_t style;
        bool wantsAll;
    };
    for (const Case c :
         {Case{ES_MULTILINE | ES_WANTRETURN, true}, Case{ES_MULTILINE, false}, Case{0, false}}) {
        EditControl edit;
        const Hwnd h = Make(edit, c.style);
        // The question a dialog puts to its control before it uses a key itself. DLGC_WANTALLKEYS
        // claims the Enter key for the edit; without it the key is left to the dialog.
        const LResult code = SendMessage(h, WM_GETDLGCODE, 0x0D);
        EXPECT_EQ((code & DLGC_WANTALLKEYS) != 0, c.wantsAll) << c.style;
        EXPECT_TRUE(code & DLGC_HASSETSEL);
    }
}

// A multi-line edit whose wheel messages a test may swallow.
class WheelEdit : public EditControl {
public:
    // Counts the wheel message in either case. True ends the handling here, false lets the edit go
    // on to scroll.
    bool ProcessWindowMessage(Hwnd, MsgId msg, WParam, LParam, LResult& result, uint32_t) override {
        if (msg != WM_MOUSEWHEEL) return false;
        ++wheels;
        result = 0;
        return swallow;
    }
    int wheels = 0;
    bool swallow = false;
};

TEST_F(ControlsTest, WheelReachesTheEditUnlessItsHandlerTakesIt) {
    for (const bool swallow : {true, false}) {
        WheelEdit edit;
        edit.swallow = swallow;
        std::u16string text;
        // Sixty lines are far more than the control's height of 60 pixels can show; with a short
        // text the scroll bar could not move, and the test would prove nothing.
        for (int i = 0; i < 60; ++i) text += u"line\r\n";
        const Hwnd h = Make(edit, ES_MULTILINE | WS_VSCROLL, text);
        auto* area = WidgetOf(h)->findChild<QPlainTextEdit*>();
        QWidget* viewport = area->viewport();
        const QPointF local(20, 20);
        // A delta of -120 is one notch towards the user, which scrolls down and so raises the
        // scroll bar's value from 0. The event goes to the viewport, where Qt delivers wheel
        // events of a scroll area.
        QWheelEvent e(local, viewport->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &e);
        EXPECT_EQ(edit.wheels, 1);
        EXPECT_EQ(area->verticalScrollBar()->value() > 0, !swallow) << swallow;
    }
}

TEST_F(ControlsTest, ButtonsNotifyAndAutoRadiosClearTheirGroup) {
    // WS_GROUP starts a group that lasts until the next control with that style: A and B belong
    // together, and the last radio button stands alone.
    ButtonControl push, a, b, other;
    Make(push, BS_PUSHBUTTON, u"Go", 10);
    const Hwnd ha = Make(a, BS_AUTORADIOBUTTON | WS_GROUP, u"A", 11);
    const Hwnd hb = Make(b, BS_AUTORADIOBUTTON, u"B", 12);
    const Hwnd ho = Make(other, BS_AUTORADIOBUTTON | WS_GROUP, u"Other group", 13);
    // Setting a check by message notifies nobody, which is why only two commands are expected at
    // the end. BM_CLICK on B does notify, and clears A but not the other group.
    SendMessage(ha, BM_SETCHECK, BST_CHECKED);
    SendMessage(ho, BM_SETCHECK, BST_CHECKED);
    SendMessage(hb, BM_CLICK);
    EXPECT_EQ(SendMessage(ha, BM_GETCHECK), LResult(BST_UNCHECKED));
    EXPECT_EQ(SendMessage(hb, BM_GETCHECK), LResult(BST_CHECKED));
    EXPECT_EQ(SendMessage(ho, BM_GETCHECK), LResult(BST_CHECKED));
    WidgetOf(push.GetHwnd())->findChild<QPushButton*>()->click();
    const auto commands = parent.Only(WM_COMMAND);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].wParam, MakeWParam(12, BN_CLICKED));
    EXPECT_EQ(commands[1].wParam, MakeWParam(10, BN_CLICKED));
}

// Alt and the marked letter click a button or tick a box at once, not after a press shown for a
// while, and a disabled one stays as it is.
TEST_F(ControlsTest, AnAccessKeyClicksAtOnce) {
    struct Case {
        const char* what;
        uint32_t style;
        bool enabled;
        std::vector<WParam> commands;
        LResult check;
    };
    // The check box shows that the click has its full effect and not just its notification; the
    // disabled button must neither notify nor change.
    const Case cases[] = {
        {"push button", BS_PUSHBUTTON, true, {MakeWParam(20, BN_CLICKED)}, BST_UNCHECKED},
        {"check box", BS_AUTOCHECKBOX, true, {MakeWParam(20, BN_CLICKED)}, BST_CHECKED},
        {"disabled push button", BS_PUSHBUTTON, false, {}, BST_UNCHECKED},
    };
    for (const Case& c : cases) {
        ButtonControl button;
        const Hwnd h = Make(button, c.style, u"&Count", 20);
        EnableWindow(h, c.enabled);
        parent.log.clear();
        auto* widget = WidgetOf(h)->findChild<QAbstractButton*>();
        ASSERT_NE(widget, nullptr) << c.what;
        // Sends the event Qt delivers when a shortcut matches. No event loop runs before the
        // checks, so a click put off by a timer would come too late for them.
        QShortcutEvent key(QKeySequence(Qt::ALT | Qt::Key_C), 0, false);
        QApplication::sendEvent(widget, &key);
        std::vector<WParam> commands;
        for (const auto& m : parent.Only(WM_COMMAND)) commands.push_back(m.wParam);
        EXPECT_EQ(commands, c.commands) << c.what;
        EXPECT_EQ(SendMessage(h, BM_GETCHECK), c.check) << c.what;
        DestroyWindow(h);
    }
}

// A label shows its text without the access-key marks ("&&" as "&"); its window text keeps them,
// and SS_NOPREFIX shows them as they are.
TEST_F(ControlsTest, LabelsShowTheirTextWithoutAccessKeyMarks) {
    struct Case {
        std::u16string_view text;
        uint32_t style;
        const char* shown;
    };
    // A single mark is dropped even when no letter follows it, and a doubled one leaves one
    // behind. With SS_NOPREFIX the text passes through untouched.
    const Case cases[] = {
        {u"&File(s):", 0, "File(s):"},
        {u"Salt && pepper", 0, "Salt & pepper"},
        {u"end &", 0, "end "},
        {u"&File(s):", SS_NOPREFIX, "&File(s):"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text.data(), qsizetype(c.text.size())).toStdString());
        StaticControl label;
        const Hwnd h = Make(label, c.style, c.text);
        const QLabel* shown = WidgetOf(h)->findChild<QLabel*>();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text().toStdString(), c.shown);
        EXPECT_EQ(GetWindowText(h), c.text);
        // The label found above is read again, so a new text has to reach the same widget under
        // the same rule.
        SetWindowText(h, u"&Input: ");
        EXPECT_EQ(shown->text().toStdString(), c.style & SS_NOPREFIX ? "&Input: " : "Input: ");
    }
}

TEST_F(ControlsTest, ProgressBarRangeAndPosition) {
    ProgressBarControl bar, marquee;
    const Hwnd h = Make(bar, 0);
    // The reply is the range before the change, packed low and high: 0 to 100 is what a new bar
    // starts with.
    EXPECT_EQ(SendMessage(h, PBM_SETRANGE, 0, MakeLParam(10, 20)), MakeLParam(0, 100));
    // previous is the reply to the message itself, after is the position read once it has been
    // handled.
    struct Step {
        MsgId msg;
        WParam wParam;
        LResult previous;
        LResult after;
    };
    // Runs on the range 10 to 20, each step from the position the last one left. 99 is cut to 20,
    // and -3 gives 17. PBM_SETSTEP replies with the old step, 10, and moves nothing. The step of 5
    // then leads to 22, which is 2 past the end and so becomes 10 + 2 = 12.
    const Step steps[] = {
        {PBM_SETPOS, 15, 10, 15},  // the old position was clamped into the new range
        {PBM_SETPOS, 99, 15, 20}, {PBM_DELTAPOS, WParam(-3), 20, 17},
        {PBM_SETSTEP, 5, 10, 17}, {PBM_STEPIT, 0, 17, 12},  // past the end: round again
    };
    for (const Step& s : steps) {
        EXPECT_EQ(SendMessage(h, s.msg, s.wParam), s.previous) << s.msg;
        EXPECT_EQ(SendMessage(h, PBM_GETPOS), s.after) << s.msg;
    }
    ProgressRange range;
    // With wParam 1 the reply is the lower end, while the record receives the range.
    EXPECT_EQ(SendMessage(h, PBM_GETRANGE, 1, LParam(&range)), 10);
    EXPECT_EQ(range.iHigh, 20);
    EXPECT_EQ(WidgetOf(h)->findChild<QProgressBar*>()->value(), 12);

    EXPECT_EQ(SendMessage(h, PBM_SETMARQUEE, 1), 0);  // only with PBS_MARQUEE
    const Hwnd m = Make(marquee, PBS_MARQUEE);
    EXPECT_EQ(SendMessage(m, PBM_SETMARQUEE, 1), 1);
    // A QProgressBar whose minimum and maximum are both 0 shows a busy indicator, which is how the
    // marquee is displayed.
    EXPECT_EQ(WidgetOf(m)->findChild<QProgressBar*>()->maximum(), 0);
}

TEST_F(ControlsTest, DateTimePickerWithNoneCheck) {
    DateTimePickerControl picker;
    const Hwnd h = Make(picker, DTS_SHOWNONE);
    // The weekday is given as 0 and need not be right: the picker works it out from the date, and
    // 28 February 2026 reads back as 6.
    SystemTime st{2026, 2, 0, 28, 13, 45, 10, 0};
    EXPECT_EQ(SendMessage(h, DTM_SETSYSTEMTIME, WParam(GDT_VALID), LParam(&st)), 1);
    SystemTime back;
    EXPECT_EQ(SendMessage(h, DTM_GETSYSTEMTIME, 0, LParam(&back)), GDT_VALID);
    EXPECT_EQ(back.wYear, 2026);
    EXPECT_EQ(back.wDay, 28);
    EXPECT_EQ(back.wDayOfWeek, 6);  // a Saturday
    EXPECT_EQ(SendMessage(h, DTM_SETSYSTEMTIME, WParam(GDT_NONE), 0), 1);
    EXPECT_EQ(SendMessage(h, DTM_GETSYSTEMTIME, 0, LParam(&back)), GDT_NONE);
    EXPECT_EQ(parent.Count(WM_NOTIFY), 0u);  // the program's own changes

    // The user ticks the check box again.
    std::vector<NmDateTimeChange> changes;
    // Keeps copies, since the record belongs to the sender and may be gone after the call.
    parent.handler = [&changes](MsgId msg, WParam, LParam lParam, LResult&) {
        if (msg == WM_NOTIFY) changes.push_back(*reinterpret_cast<const NmDateTimeChange*>(lParam));
        return false;
    };
    // Ticking the box brings back the date set before GDT_NONE, so the notification carries month
    // 2 again. It is the user's doing and is therefore reported, unlike the messages above.
    WidgetOf(h)->findChild<QCheckBox*>()->click();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].hdr.code, DTN_DATETIMECHANGE);
    EXPECT_EQ(changes[0].hdr.hwndFrom, h);
    EXPECT_EQ(changes[0].dwFlags, uint32_t(GDT_VALID));
    EXPECT_EQ(changes[0].st.wMonth, 2);
}

TEST_F(ControlsTest, DateTimePickerKeepsItsValueInsideItsRange) {
    DateTimePickerControl picker;
    const Hwnd h = Make(picker, 0);
    const SystemTime range[2] = {{2000, 1, 6, 1, 0, 0, 0, 0}, {2000, 12, 0, 31, 23, 59, 59, 0}};
    EXPECT_EQ(SendMessage(h, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, LParam(range)), 1);
    // Lies past the upper end, so it is stored as the last day of 2000 and not refused.
    SystemTime later{2024, 6, 0, 1, 12, 0, 0, 0};
    SendMessage(h, DTM_SETSYSTEMTIME, WParam(GDT_VALID), LParam(&later));
    SystemTime back;
    ASSERT_EQ(SendMessage(h, DTM_GETSYSTEMTIME, 0, LParam(&back)), GDT_VALID);
    EXPECT_EQ(back.wYear, 2000);
    EXPECT_EQ(back.wMonth, 12);
    // Only the lower end: a later value stays.
    EXPECT_EQ(SendMessage(h, DTM_SETRANGE, GDTR_MIN, LParam(range)), 1);
    // The value has to be sent again, because the first attempt was stored as the upper end. That
    // end no longer applies once the range is set with GDTR_MIN alone.
    SendMessage(h, DTM_SETSYSTEMTIME, WParam(GDT_VALID), LParam(&later));
    ASSERT_EQ(SendMessage(h, DTM_GETSYSTEMTIME, 0, LParam(&back)), GDT_VALID);
    EXPECT_EQ(back.wYear, 2024);
    // Month 13 makes the lower end invalid, and the whole message is refused with 0. The empty
    // second entry does not matter, as the flags do not name it.
    const SystemTime broken[2] = {{2000, 13, 0, 1, 0, 0, 0, 0}, {}};
    EXPECT_EQ(SendMessage(h, DTM_SETRANGE, GDTR_MIN, LParam(broken)), 0);
}

TEST(MessageFont, IsNinePointDejaVuSansAtTheScreenDpi) {
    const LogFont font = GetMessageFont();
    EXPECT_EQ(font.faceName, u"DejaVu Sans");
    // Nine points in pixels, rounded to the nearest by adding half of 72: at 96 dpi (864 + 36) /
    // 72 is 12. The minus sign marks a character height instead of a cell height.
    EXPECT_EQ(font.height, -(GetScreenDpi() * 9 + 36) / 72);
    EXPECT_EQ(font.weight, 400);
}

TEST_F(ControlsTest, ControlsPaintWithTheBrushAndTextColourTheirParentAnswers) {
    EditControl edit;
    const Hwnd h = Make(edit, 0, u"coloured");
    const HBrush yellow = CreateSolidBrush(RGB(255, 255, 0));
    // wParam is the device context the control will paint with. The text colour is set on it,
    // while the background brush goes back as the result, so the two reach the control by
    // different ways.
    parent.handler = [yellow](MsgId msg, WParam wParam, LParam, LResult& result) {
        if (msg != WM_CTLCOLOREDIT) return false;
        reinterpret_cast<DeviceContext*>(wParam)->SetTextColor(RGB(0, 0, 160));
        result = LResult(yellow.Value());
        return true;
    };
    QLineEdit* line = WidgetOf(h)->findChild<QLineEdit*>();
    // repaint() paints before it returns, so the parent has been asked and the palette updated by
    // the next line.
    line->repaint();
    EXPECT_GE(parent.Count(WM_CTLCOLOREDIT), 1u);
    EXPECT_EQ(line->palette().color(QPalette::Text), QColor(0, 0, 160));
    EXPECT_EQ(line->palette().color(QPalette::Base), QColor(255, 255, 0));
    DeleteObject(yellow);
}

}  // namespace
}  // namespace plat::test

namespace plat::test {
namespace {

// The font handle must come back unchanged from WM_GETFONT, and its face must show on the line
// edit inside the control, not just on the control itself.
TEST_F(ControlsTest, ASetFontReachesTheWidget) {
    EditControl edit;
    const Hwnd h = Make(edit, 0, u"font");
    LogFont log;
    log.height = -20;
    log.faceName = u"DejaVu Sans Mono";
    const HFont font = CreateFontIndirect(log);
    SendMessage(h, WM_SETFONT, font.ToWParam(), 0);
    EXPECT_EQ(HFont::FromParam(WParam(SendMessage(h, WM_GETFONT))), font);
    QLineEdit* line = WidgetOf(h)->findChild<QLineEdit*>();
    EXPECT_EQ(line->font().family(), QString("DejaVu Sans Mono"));
    DeleteObject(font);
}

}  // namespace
}  // namespace plat::test
