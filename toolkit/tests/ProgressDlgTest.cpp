/*
 * Runs CProgressDlg against a test clock that moves only when told, so delays and throttling can
 * be checked to the millisecond. SetProgress passes a position and a text, and the results are
 * read back from the bar and the status field inside the dialog. Other tests follow the parent
 * window, which the dialog disables on Create and enables again on WM_CLOSE or when its window is
 * destroyed. The cancel flag is checked from the owner's side: the owner has to pump messages and
 * look at the flag itself.
 */
#include <QProgressBar>
#include <QWidget>

#include "ToolkitTestSupport.h"
#include "platform/controls/ButtonControl.h"
#include "platform/core/Codes.h"
#include "platform/core/ControlMessages.h"
#include "platform/core/ControlStyles.h"
#include "platform/windows/Cursor.h"
#include "platform/windows/MessagePump.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Notifications.h"
#include "platform/controls/ProgressBarControl.h"
#include "platform/QtBridge.h"
#include "platform/windows/StringTable.h"
#include "platform/core/Styles.h"
#include "platform/windows/TimerService.h"
#include "toolkit/ProgressDlg.h"

namespace vuna::test {
namespace {

using plat::Hwnd;

class ProgressDlgTest : public AppearanceWindowTest {
protected:
    // Moving the clock also lets due timers act: a delayed dialog appears in the tests below with
    // no message pump in between.
    static void Advance(uint64_t ms) { plat::test::Clock().Advance(ms); }
    static int32_t Position(const CProgressDlg& dlg) {
        return int32_t(plat::SendDlgItemMessage(dlg.GetHwnd(), CProgressDlg::kProgressId, plat::PBM_GETPOS));
    }
    static std::u16string Status(const CProgressDlg& dlg) {
        return plat::GetDlgItemText(dlg.GetHwnd(), CProgressDlg::kStatusId);
    }
    // The Qt bar sits inside the widget of the progress control. Null when the control has no
    // widget or no bar in it.
    static QProgressBar* Bar(const CProgressDlg& dlg) {
        QWidget* host = plat::WidgetOf(plat::GetDlgItem(dlg.GetHwnd(), CProgressDlg::kProgressId));
        return host ? host->findChild<QProgressBar*>() : nullptr;
    }
};

TEST_F(ProgressDlgTest, TheBarFollowsEveryNewPositionAndTheTextAtMostTwiceASecond) {
    CProgressDlg dlg(u"Working", 0, 100, 0);
    ASSERT_TRUE(dlg.Create(Host()));
    struct Step {
        uint64_t after;  // ms since the previous step
        int32_t position;
        const char16_t* text;
        int32_t wantPosition;
        std::u16string wantText;
    };
    // Counted from the dialog's start, the steps fall at 100, 600, 700, 1000, 1200, 1800, 2300 and
    // 2900 ms. Two clocks run: the text needs 500 ms since it last changed, and a repeated
    // position needs a second since the last accepted step. So 52 at 1800 is dropped, 600 ms after
    // 1200, while 52 at 2300 is 1100 ms after it and gets through.
    const Step steps[] = {
        {100, 10, u"too early", 10, u""},                             // within 500 ms of the dialog's start
        {500, 50, u"A", 50, u"A"},        {100, 51, u"B", 51, u"A"},  // 100 ms after the text changed
        {300, 51, u"C", 51, u"A"},     // same position within a second: nothing at all
        {200, 52, u"B", 52, u"B"},     // 600 ms after the text changed
        {600, 52, u"C", 52, u"B"},     // same position, 600 ms: not even the text, though it is due
        {500, 52, u"C", 52, u"C"},     // same position after more than a second
        {600, 53, nullptr, 53, u"C"},  // no text keeps the shown one
    };
    for (const Step& s : steps) {
        Advance(s.after);
        dlg.SetProgress(s.position, s.text);
        EXPECT_EQ(Position(dlg), s.wantPosition) << s.position;
        EXPECT_EQ(Status(dlg), s.wantText) << s.position;
        // The dialog reports the text on display; one held back by the throttle is not remembered.
        EXPECT_EQ(dlg.GetStatusText(), s.wantText) << s.position;
    }
    // Closed before dlg goes out of scope, which gives the parent its input back.
    plat::SendMessage(dlg.GetHwnd(), plat::WM_CLOSE);
}

// The 32-bit tick count wraps after 49.7 days; the throttle must not stop there.
TEST_F(ProgressDlgTest, TheThrottleWorksAcrossTheTickWrap) {
    const uint32_t now = plat::GetTickCount();
    Advance(uint64_t(0xFFFFFFFFu - now) - 299);  // 300 ms before the wrap
    CProgressDlg dlg(u"Working", 0, 100, 0);
    ASSERT_TRUE(dlg.Create(Host()));
    // The tick count is now about 300. Taken as unsigned 32-bit numbers, the difference to the
    // start is still 600, enough for the text; a signed or wider comparison would find a huge step
    // backwards.
    Advance(600);
    // Makes sure that the count really wrapped, without which the test would prove nothing.
    ASSERT_LT(plat::GetTickCount(), 1000u);
    dlg.SetProgress(5, u"after the wrap");
    EXPECT_EQ(Status(dlg), u"after the wrap");
    // The position stays 5 from here on, so this covers the other limit, the second for a repeated
    // position.
    Advance(1100);
    dlg.SetProgress(5, u"same position, later");
    EXPECT_EQ(Status(dlg), u"same position, later");
    Advance(100);
    dlg.SetProgress(5, u"too soon");
    EXPECT_EQ(Status(dlg), u"same position, later");
    plat::SendMessage(dlg.GetHwnd(), plat::WM_CLOSE);
}

TEST_F(ProgressDlgTest, TheDelayKeepsTheDialogHiddenAndTheParentIsDisabledUntilClosed) {
    struct Case {
        int32_t delay;
        uint64_t closeAfter;
        bool shown;
    };
    // A dialog closed at 300 ms never reaches its delay of 500. A negative delay acts like none at
    // all.
    const Case cases[] = {{500, 300, false}, {500, 600, true}, {0, 10, true}, {-5, 10, true}};
    for (const Case& c : cases) {
        // Held by pointer so that the object can be destroyed at a chosen moment, after its
        // window.
        auto dlg = std::make_unique<CProgressDlg>(u"Opening", 0, 100, c.delay);
        ASSERT_TRUE(dlg->Create(Host()));
        const Hwnd hwnd = dlg->GetHwnd();
        EXPECT_FALSE(plat::IsWindowEnabled(Host())) << c.delay;
        EXPECT_EQ(plat::GetWindowText(hwnd), u"Opening");
        // While the dialog is still hidden, the wait cursor is the only sign that something is
        // going on.
        if (c.delay > 0) {
            EXPECT_EQ(plat::GetCursor(), plat::LoadCursor(plat::IDC_WAIT));
        }
        // Visibility is sampled after each 10 ms and remembered, so a window that appeared only
        // for a while would count too.
        bool everShown = false;
        for (uint64_t t = 0; t < c.closeAfter; t += 10) {
            Advance(10);
            everShown = everShown || plat::IsWindowVisible(hwnd);
        }
        EXPECT_EQ(everShown, c.shown) << c.delay << " closed at " << c.closeAfter;
        // WM_CLOSE only hands the parent back. The window itself lives on until the owner calls
        // DestroyWindow.
        plat::SendMessage(hwnd, plat::WM_CLOSE);
        EXPECT_TRUE(plat::IsWindowEnabled(Host())) << "enabled at WM_CLOSE";
        EXPECT_TRUE(plat::IsWindow(hwnd)) << "the owner destroys it";
        plat::DestroyWindow(hwnd);
        // Goes past the longest delay in the table, so that a show timer left over from the dead
        // window would have its chance to do harm.
        Advance(1000);
        EXPECT_FALSE(dlg->cancelled) << "closing is no cancel";
        dlg.reset();
        EXPECT_TRUE(plat::IsWindowEnabled(Host()));
    }
}

TEST_F(ProgressDlgTest, StayHiddenHoldsTheDelayedShow) {
    CProgressDlg dlg(u"Hidden", 0, 100, 200);
    dlg.stayHidden = 1;
    ASSERT_TRUE(dlg.Create(Host()));
    // Five times the delay passes without a show.
    Advance(1000);
    EXPECT_FALSE(plat::IsWindowVisible(dlg.GetHwnd()));
    dlg.stayHidden = 0;
    // One more delay is enough after the flag is cleared: the held show was put off, not lost.
    Advance(200);
    EXPECT_TRUE(plat::IsWindowVisible(dlg.GetHwnd()));
    plat::SendMessage(dlg.GetHwnd(), plat::WM_CLOSE);
}

TEST_F(ProgressDlgTest, OwnersThatDestroyWithoutClosingGetTheirWindowBack) {
    auto dlg = std::make_unique<CProgressDlg>(u"Opening", 0, 100, 0);
    ASSERT_TRUE(dlg->Create(Host()));
    EXPECT_FALSE(plat::IsWindowEnabled(Host()));
    // No WM_CLOSE comes first here, so the destruction alone has to enable the parent.
    plat::DestroyWindow(dlg->GetHwnd());
    EXPECT_TRUE(plat::IsWindowEnabled(Host()));
    // A parent that was disabled already stays so.
    plat::EnableWindow(Host(), false);
    // The dialog must remember whether it was the one that disabled the parent; enabling without a
    // check would undo the owner's own choice.
    dlg = std::make_unique<CProgressDlg>(u"Opening", 0, 100, 0);
    ASSERT_TRUE(dlg->Create(Host()));
    plat::SendMessage(dlg->GetHwnd(), plat::WM_CLOSE);
    dlg.reset();
    EXPECT_FALSE(plat::IsWindowEnabled(Host()));
    // Gives the host window back as the test found it.
    plat::EnableWindow(Host(), true);
}

TEST_F(ProgressDlgTest, RangesBeyondSixteenBitsAndMarquees) {
    // 200000 does not fit in 16 bits; cut to its low half it would be 3392. The range therefore
    // has to reach the control in full 32-bit values, and is read back as a structure for the same
    // reason.
    CProgressDlg wide(u"Wide", 0, 200000, 0);
    ASSERT_TRUE(wide.Create(Host()));
    wide.SetProgress(100000, nullptr);
    plat::ProgressRange range;
    plat::SendDlgItemMessage(wide.GetHwnd(), CProgressDlg::kProgressId, plat::PBM_GETRANGE, 0,
                             plat::PackPointer(&range));
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, 200000);
    EXPECT_EQ(Position(wide), 100000);
    QProgressBar* bar = Bar(wide);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->maximum(), 200000);
    EXPECT_EQ(bar->value(), 100000) << "half the bar";
    const uint32_t style = uint32_t(
        plat::GetWindowLong(plat::GetDlgItem(wide.GetHwnd(), CProgressDlg::kProgressId), plat::GWL_STYLE));
    EXPECT_FALSE(style & plat::PBS_MARQUEE);
    plat::SendMessage(wide.GetHwnd(), plat::WM_CLOSE);

    // An upper limit of -1 asks for a bar that runs without an end.
    CProgressDlg marquee(u"Marquee", 0, -1, 0);
    ASSERT_TRUE(marquee.Create(Host()));
    const Hwnd item = plat::GetDlgItem(marquee.GetHwnd(), CProgressDlg::kProgressId);
    EXPECT_TRUE(uint32_t(plat::GetWindowLong(item, plat::GWL_STYLE)) & plat::PBS_MARQUEE);
    bar = Bar(marquee);
    ASSERT_TRUE(bar);
    // QProgressBar shows its busy animation when minimum and maximum are both 0.
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 0) << "a running bar without a position";
    plat::SendMessage(marquee.GetHwnd(), plat::WM_CLOSE);
}

TEST_F(ProgressDlgTest, CancelAsksTheOperationToStopAndSaysSoOnTheButton) {
    CProgressDlg dlg(u"Splitting", 0, 100, 0);
    ASSERT_TRUE(dlg.Create(Host()));
    const Hwnd cancel = plat::GetDlgItem(dlg.GetHwnd(), plat::IDCANCEL);
    EXPECT_EQ(plat::GetWindowText(cancel), u"Cancel");
    // The owner's loop: a step, the queue, the flag.
    int steps = 0;
    // The limit of 100 ends the loop with a failed check if the flag should never be set.
    while (!dlg.cancelled && steps < 100) {
        ++steps;
        dlg.SetProgress(steps, u"step");
        // Posted, not sent: the click waits in the queue until the pump at the end of this same
        // round delivers it. The loop then sees the flag and stops at 5.
        if (steps == 5)
            plat::PostMessage(dlg.GetHwnd(), plat::WM_COMMAND,
                              plat::MakeWParam(plat::IDCANCEL, plat::BN_CLICKED), cancel.ToLParam());
        ASSERT_TRUE(plat::PumpPendingMessages());
    }
    EXPECT_EQ(steps, 5);
    EXPECT_TRUE(dlg.cancelled);
    // The disabled button and its new text tell the user that the request is noted while the
    // operation winds down.
    EXPECT_FALSE(plat::IsWindowEnabled(cancel));
    EXPECT_EQ(plat::GetWindowText(cancel), u"Please wait...");
    // A second cancel changes nothing.
    plat::SendMessage(dlg.GetHwnd(), plat::WM_COMMAND, plat::MakeWParam(plat::IDCANCEL, plat::BN_CLICKED),
                      cancel.ToLParam());
    EXPECT_EQ(plat::GetWindowText(cancel), u"Please wait...");
    // Closing leaves the flag standing, so the owner can still read it afterwards.
    plat::SendMessage(dlg.GetHwnd(), plat::WM_CLOSE);
    EXPECT_TRUE(dlg.cancelled);
}

TEST_F(ProgressDlgTest, CaptionsComeFromTextOrTheStringTable) {
    plat::RegisterString(61234, u"Saving files");
    struct Case {
        uint32_t id;
        std::u16string want;
    };
    // The first id is registered, the second is not, and the third is beyond 16 bits. An id
    // without a string gives an empty caption, and the dialog is still created.
    for (const Case& c : {Case{61234, u"Saving files"}, Case{61235, u""}, Case{0x10000, u""}}) {
        CProgressDlg dlg(c.id, 0, 100, 0);
        // The caption is looked up in the constructor, before there is a window.
        EXPECT_EQ(dlg.GetCaption(), c.want) << c.id;
        ASSERT_TRUE(dlg.Create(Host()));
        EXPECT_EQ(plat::GetWindowText(dlg.GetHwnd()), c.want) << c.id;
        plat::SendMessage(dlg.GetHwnd(), plat::WM_CLOSE);
    }
}

TEST_F(ProgressDlgTest, TheTemplateHoldsTextBarAndDefaultCancel) {
    const plat::DialogTemplate t = CProgressDlg::MakeTemplate();
    // FromSize takes the corner and then width and height. The bar ends at 7 + 246 = 253 and the
    // button at 203 + 50 = 253, both 7 short of the right edge.
    EXPECT_EQ(t.rect, plat::Rect::FromSize(0, 0, 260, 80));
    EXPECT_EQ(t.fontFace, u"Segoe UI");
    EXPECT_EQ(t.pointSize, 9);
    ASSERT_EQ(t.items.size(), 3u);
    struct Want {
        std::u16string className;
        int32_t id;
        plat::Rect rect;
    };
    const Want want[] = {
        {u"Edit", 1166, plat::Rect::FromSize(7, 7, 246, 25)},
        {u"msctls_progress32", 1131, plat::Rect::FromSize(7, 36, 246, 14)},
        {u"Button", 2, plat::Rect::FromSize(203, 59, 50, 12)},
    };
    // The order counts as well: items are compared by index, with the text first and the button
    // last.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(t.items[i].className, want[i].className);
        EXPECT_EQ(t.items[i].id, want[i].id);
        EXPECT_EQ(t.items[i].rect, want[i].rect);
    }
    EXPECT_TRUE(t.items[0].style & plat::ES_READONLY);
    EXPECT_TRUE(t.items[0].style & plat::ES_MULTILINE);
    // The button type is a number in the low bits, not a set of flags, so it is masked out and
    // compared as a whole.
    EXPECT_EQ(t.items[2].style & plat::BS_TYPEMASK, plat::BS_DEFPUSHBUTTON);
}

}  // namespace
}  // namespace vuna::test
