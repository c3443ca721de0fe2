/*
 * Sends made-up messages and draw records to the frame's bars and checks who receives them, what
 * they answer and which colours end up on a surface or in a draw log. The rebar tests build a
 * small tree of logging windows; the others run on the whole frame of the fixture. Expected
 * colours come from the theme of the single AppearanceManager, which the drawing shares, so a test
 * that changes the scheme has to put it back. The same holds for the held keys, the environment
 * variable and the dialog runner, which outlive a single test. Records and surfaces are filled
 * afresh for each case, so nothing drawn earlier can satisfy a later check.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <algorithm>
#include "platform/core/SysColor.h"
#include "platform/windows/Input.h"
#include "platform/core/Keys.h"
#include "platform/controls/ToolBar.h"

#include <string>
#include <vector>

#include "MainFrameSupport.h"
#include "TestHarness.h"
#include "app/frame/CReflectingRebar.h"
#include "app/frame/IconViewWindow.h"
#include "dialogs/CAboutDlg.h"
#include "platform/core/Codes.h"
#include "platform/core/BarConstants.h"
#include "platform/core/MenuConstants.h"
#include "platform/drawing/ImageList.h"
#include "platform/core/CustomDraw.h"
#include "platform/core/MessageParams.h"
#include "platform/core/Messages.h"
#include "platform/core/MulDiv.h"
#include "platform/core/Notifications.h"
#include "platform/core/NotifyHeader.h"
#include "platform/core/OwnerDrawItem.h"
#include "platform/core/Styles.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/DrawLog.h"
#include "platform/drawing/Surface.h"
#include "platform/windows/MessageQueue.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {
namespace {

// A window that logs what it gets and answers everything with its own number.
class Sink : public plat::Window {
public:
    // The number is what a sender gets back, so sinks with different numbers show which of them
    // took a message.
    explicit Sink(plat::LResult answer) : m_answer(answer) {}
    struct Entry {
        plat::MsgId msg;
        plat::WParam wParam;
        plat::LParam lParam;
    };
    std::vector<Entry> log;
    // Off at first: ProcessWindowMessage then returns false, the messages of creation get their
    // default handling, and the log stays empty until the fixture turns this on.
    bool listen = false;
    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t) override {
        if (!listen) return false;
        // The parameters are kept as plain values. An lParam that carries a pointer can be
        // compared later, but the record behind it is not copied.
        log.push_back({msg, wParam, lParam});
        result = m_answer;
        return true;
    }

private:
    plat::LResult m_answer;
};

constexpr int32_t kControlId = 5;
// The two answers differ from each other and from 0, the answer of the band and of a message
// nobody took, so a result alone tells who replied.
constexpr plat::LResult kControlAnswer = 77;
constexpr plat::LResult kFrameAnswer = 55;

// A frame window with the rebar, a band of its own and a control in the rebar that is no band.
class ReflectingRebarTest : public plat::test::ActiveWindowTest {
protected:
    // Builds the windows from the outside in, because each creation needs the handle of its
    // parent. Listening starts at the very end, so the logs hold what a test sends and nothing of
    // the setup.
    void SetUp() override {
        ActiveWindowTest::SetUp();
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
        ASSERT_TRUE(frame.Create(Host(), {0, 0, 300, 100}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
        ASSERT_TRUE(rebar.Create(frame.GetHwnd(), 0xE800));
        ASSERT_TRUE(
            band.Create(rebar.GetHwnd(), {0, 0, 40, 20}, u"", plat::WS_CHILD | plat::WS_VISIBLE, 0, 9));
        // A child of the rebar that is never passed to RB_INSERTBAND. That is the whole difference
        // from the band, and it decides whether a message is reflected or handed up to the frame.
        ASSERT_TRUE(control.Create(rebar.GetHwnd(), {0, 0, 10, 10}, u"", plat::WS_CHILD, 0, kControlId));
        plat::ReBarBandInfo info;
        // A rebar reads the fields named in the mask and ignores the rest, so a field set below
        // without its bit here would have no effect.
        info.fMask = plat::RBBIM_CHILD | plat::RBBIM_CHILDSIZE | plat::RBBIM_STYLE;
        info.fStyle = plat::RBBS_NOGRIPPER;
        info.hwndChild = band.GetHwnd();
        info.cxMinChild = 60;
        info.cyMinChild = 20;
        // An index of -1 appends the band behind those already there.
        plat::SendRecord(rebar.GetHwnd(), plat::RB_INSERTBAND, plat::WParam(-1), info);
        // Messages posted while the windows were made are handled here. If listening began earlier
        // they would land in the logs and upset the counts of the first case.
        plat::test::Drain();
        frame.listen = control.listen = band.listen = true;
    }

    // The parents are declared before their children. Members are destroyed in reverse order, so
    // the control and the band go first and the frame goes last.
    Sink frame{kFrameAnswer};
    CReflectingRebar rebar;
    Sink band{0};
    Sink control{kControlAnswer};
};

// Sends each message to the rebar and looks at both logs. A control that is no band gets it back
// with its number raised by 8192, so WM_COMMAND, 0x0111, arrives as 0x2111 with wParam and lParam
// unchanged. What comes from a band, from a menu or from outside the rebar goes on to the frame
// under its own number.
TEST_F(ReflectingRebarTest, ControlMessagesGoBackToTheirSenderAsTheMessagePlus8192) {
    const plat::Hwnd self = control.GetHwnd();
    plat::NotifyHeader fromControl{self, kControlId, plat::NM_CLICK};
    plat::NotifyHeader fromBand{band.GetHwnd(), 9, plat::NM_CLICK};
    plat::NotifyHeader fromNobody{plat::Hwnd(), 0, plat::NM_CLICK};
    plat::DrawItemStruct controlItem;
    // The record names its window, so the sender can be found from it. The menu item below is told
    // apart by its type instead.
    controlItem.hwndItem = self;
    plat::DrawItemStruct menuItem;
    menuItem.ctlType = plat::ODT_MENU;
    // A measure record has no window field, so the id in wParam is the one way to find the
    // control.
    plat::MeasureItemStruct measure;
    // The window expected to receive the message. Nobody means that neither log grows and the
    // result is 0.
    enum Target { Control, Frame, Nobody };
    struct Case {
        const char* what;
        plat::MsgId msg;
        plat::WParam wParam;
        plat::LParam lParam;
        Target target;
    };
    // In WM_PARENTNOTIFY the low word of wParam is the event and the high word the child's id. For
    // a creation lParam is the child's handle, but for a click it is a position, so the click case
    // passes 0 there and relies on the id.
    const Case cases[] = {
        {"command of a control", plat::WM_COMMAND, plat::MakeWParam(kControlId, 0), self.ToLParam(), Control},
        {"notification of a control", plat::WM_NOTIFY, kControlId, plat::PackPointer(&fromControl), Control},
        {"creation of a child", plat::WM_PARENTNOTIFY, plat::MakeWParam(plat::WM_CREATE, kControlId),
         self.ToLParam(), Control},
        {"click on a child, by its id", plat::WM_PARENTNOTIFY,
         plat::MakeWParam(plat::WM_LBUTTONDOWN, kControlId), 0, Control},
        {"drawing a control's item", plat::WM_DRAWITEM, kControlId, plat::PackPointer(&controlItem), Control},
        {"measuring a control's item, by its id", plat::WM_MEASUREITEM, kControlId,
         plat::PackPointer(&measure), Control},
        {"a control's colours", plat::WM_CTLCOLOREDIT, 0, self.ToLParam(), Control},
        {"a scroll bar", plat::WM_HSCROLL, 0, self.ToLParam(), Control},
        {"a band's command", plat::WM_COMMAND, 1, band.GetHwnd().ToLParam(), Frame},
        {"a band's notification", plat::WM_NOTIFY, 9, plat::PackPointer(&fromBand), Frame},
        {"a command of a window outside the rebar", plat::WM_COMMAND, 1, frame.GetHwnd().ToLParam(), Frame},
        {"a menu command", plat::WM_COMMAND, 57601, 0, Frame},
        {"a menu item drawn", plat::WM_DRAWITEM, 0, plat::PackPointer(&menuItem), Frame},
        {"a menu item highlighted", plat::WM_MENUSELECT, plat::MakeWParam(57601, 0), 0, Frame},
        {"a notification without a sender", plat::WM_NOTIFY, 0, plat::PackPointer(&fromNobody), Nobody},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame.log.clear();
        control.log.clear();
        const plat::LResult result = plat::SendMessage(rebar.GetHwnd(), c.msg, c.wParam, c.lParam);
        switch (c.target) {
            case Control:
                // An ASSERT, since the lines below read the first entry and an empty log has none.
                // It also rules out a second delivery.
                ASSERT_EQ(control.log.size(), 1u);
                EXPECT_EQ(control.log[0].msg, c.msg + 8192);
                EXPECT_EQ(control.log[0].wParam, c.wParam);
                EXPECT_EQ(control.log[0].lParam, c.lParam);
                EXPECT_EQ(result, kControlAnswer) << "the control's answer is the result";
                EXPECT_TRUE(frame.log.empty());
                break;
            case Frame:
                // Exactly one entry shows that the rebar passed the message up once and did not
                // reflect it as well.
                ASSERT_EQ(frame.log.size(), 1u);
                EXPECT_EQ(frame.log[0].msg, c.msg);
                EXPECT_EQ(result, kFrameAnswer);
                EXPECT_TRUE(control.log.empty());
                break;
            // The notification's header has a null window, so there is no sender to reflect to,
            // and it must not be handed to the frame either.
            case Nobody:
                EXPECT_TRUE(frame.log.empty());
                EXPECT_TRUE(control.log.empty());
                EXPECT_EQ(result, 0);
                break;
        }
    }
}

// Paints into a surface in memory and samples single pixels: inside the first band, on the line at
// its right edge, in the gap above that line, and at the right edge of the last band, where no
// line may stand.
TEST_F(ReflectingRebarTest, BackgroundIsTheBarColourWithALineRightOfEveryBandButTheLast) {
    // A second band in the same row: the first one's right edge lies inside the bar.
    Sink second{0};
    ASSERT_TRUE(second.Create(rebar.GetHwnd(), {0, 0, 40, 20}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
    plat::ReBarBandInfo info;
    info.fMask = plat::RBBIM_CHILD | plat::RBBIM_CHILDSIZE | plat::RBBIM_STYLE;
    info.fStyle = plat::RBBS_NOGRIPPER;
    info.hwndChild = second.GetHwnd();
    info.cxMinChild = 60;
    info.cyMinChild = 20;
    plat::SendRecord(rebar.GetHwnd(), plat::RB_INSERTBAND, plat::WParam(-1), info);
    plat::Rect first, last;
    ASSERT_TRUE(plat::SendRecord(rebar.GetHwnd(), plat::RB_GETRECT, 0, first));
    ASSERT_TRUE(plat::SendRecord(rebar.GetHwnd(), plat::RB_GETRECT, 1, last));
    // The line is looked for at the right edge of the first band, so that edge has to lie left of
    // the last band's.
    ASSERT_LT(first.right, last.right);

    // Filled beforehand with a colour the test does not expect anywhere, so a pixel the painting
    // missed fails its check.
    plat::Surface surface({plat::GetClientRect(rebar.GetHwnd()).right, last.bottom}, plat::RGB(1, 2, 3));
    plat::DeviceContext dc(surface);
    rebar.PaintBackground(dc);
    ThemeColors& theme = AppearanceManager::GetInstance().GetThemeColors();
    const int32_t gap = AppearanceManager::GetInstance().GetGap();
    // With a gap of 0 the sample at top + gap - 1 would lie one row above the band and say nothing
    // about the line.
    ASSERT_GT(gap, 0);
    // Halfway down the band, well away from the ends of the line, which stops short of the band's
    // top.
    const int32_t middle = (first.top + first.bottom) / 2;
    EXPECT_EQ(surface.GetPixel(first.left + 3, middle), theme[ThemeColors::barBack].GetColor());
    EXPECT_EQ(surface.GetPixel(first.right - 1, middle), theme[ThemeColors::menuSeparator].GetColor());
    // The last row of the gap: with a top of 0 and a gap of 4 this is row 3.
    EXPECT_EQ(surface.GetPixel(first.right - 1, first.top + gap - 1), theme[ThemeColors::barBack].GetColor())
        << "the line keeps the gap at the top";
    EXPECT_EQ(surface.GetPixel(last.right - 1, middle), theme[ThemeColors::barBack].GetColor())
        << "no line after the last band";
    // WM_ERASEBKGND is answered by it.
    EXPECT_EQ(
        plat::SendMessage(rebar.GetHwnd(), plat::WM_ERASEBKGND, plat::PackPointer<plat::WParam>(&dc), 0), 1);
}

using FrameBarsTest = test::MainFrameFixture;

// The command bar's items in the theme's bar colours: plain, hot and pressed while a popup is
// open; other senders and other stages are left to the default drawing.
TEST_F(FrameBarsTest, CommandBarItemsAreDrawnInTheBarColours) {
    Start();
    ThemeColors& theme = AppearanceManager::GetInstance().GetThemeColors();
    const plat::Hwnd bar = m_frame->MenuBar().GetHwnd();
    const auto color = [&](ThemeColors::Entry e) { return theme[e].GetColor(); };
    struct Case {
        const char* what;
        uint32_t stage;
        uint32_t state;
        // Passed as the second argument of the drawing call. The hot item and the item of the open
        // popup have the same state bits, CDIS_HOT, and differ in this flag alone.
        bool tracking;
        plat::LResult result;
        plat::ColorRef corner;  // CLR_INVALID: nothing drawn
        plat::ColorRef inside;
        plat::ColorRef text;
    };
    // The corner and the inside are separate because the hot fill leaves the corner in the bar
    // colour while the pressed fill covers it too. CDRF_NOTIFYITEMDRAW asks the control to report
    // each item next, and CDRF_SKIPDEFAULT keeps it from drawing over the finished item.
    const Case cases[] = {
        {"before painting", plat::CDDS_PREPAINT, 0, false, plat::CDRF_NOTIFYITEMDRAW,
         color(ThemeColors::barBack), color(ThemeColors::barBack), plat::CLR_INVALID},
        {"plain item", plat::CDDS_ITEMPREPAINT, 0, false, plat::CDRF_SKIPDEFAULT, color(ThemeColors::barBack),
         color(ThemeColors::barBack), color(ThemeColors::barText)},
        {"hot item", plat::CDDS_ITEMPREPAINT, plat::CDIS_HOT, false, plat::CDRF_SKIPDEFAULT,
         color(ThemeColors::barBack), color(ThemeColors::barHotBack), color(ThemeColors::barHotText)},
        {"item of the open popup", plat::CDDS_ITEMPREPAINT, plat::CDIS_HOT, true, plat::CDRF_SKIPDEFAULT,
         color(ThemeColors::barPushedBack), color(ThemeColors::barPushedBack),
         color(ThemeColors::barPushedText)},
        {"after painting", plat::CDDS_POSTPAINT, 0, false, plat::CDRF_DODEFAULT, plat::CLR_INVALID,
         plat::CLR_INVALID, plat::CLR_INVALID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new surface for each case. Its fill is the colour compared with where the case expects
        // nothing to be drawn.
        plat::Surface surface({60, 20}, plat::RGB(1, 2, 3));
        plat::DeviceContext dc(surface);
        plat::DrawLog log;
        dc.SetDrawLog(&log);
        plat::CustomDrawRecord record;
        record.hdr = {bar, 0, plat::NM_CUSTOMDRAW};
        record.dwDrawStage = c.stage;
        record.hdc = &dc;
        record.rc = {0, 0, 60, 20};
        record.dwItemSpec = 0;
        record.uItemState = c.state;
        EXPECT_EQ(m_frame->DrawCommandBarItem(record, c.tracking), c.result);
        const plat::ColorRef untouched = plat::RGB(1, 2, 3);
        EXPECT_EQ(surface.GetPixel(0, 0), c.corner == plat::CLR_INVALID ? untouched : c.corner);
        EXPECT_EQ(surface.GetPixel(30, 3), c.inside == plat::CLR_INVALID ? untouched : c.inside);
        // Stays CLR_INVALID if no text is logged, which is just what the cases without text
        // expect. If several texts are drawn the last one counts.
        plat::ColorRef drawnText = plat::CLR_INVALID;
        std::u16string text;
        for (const plat::DrawRecord& r : log.Records())
            if (r.kind == plat::DrawKind::DrawText) {
                drawnText = r.color;
                text = r.text;
            }
        EXPECT_EQ(drawnText, c.text);
        if (c.text != plat::CLR_INVALID) {
            EXPECT_EQ(text, u"File") << "the first item's caption, without \"&\"";
        }
    }

    // Through the frame's map: the command bar is drawn by the frame, another sender is not.
    plat::Surface surface({60, 20});
    plat::DeviceContext dc(surface);
    plat::CustomDrawRecord record;
    record.hdr = {bar, 0, plat::NM_CUSTOMDRAW};
    record.dwDrawStage = plat::CDDS_PREPAINT;
    record.hdc = &dc;
    record.rc = {0, 0, 60, 20};
    EXPECT_EQ(plat::SendMessage(m_frame->GetHwnd(), plat::WM_NOTIFY, 0, plat::PackPointer(&record)),
              plat::CDRF_NOTIFYITEMDRAW);
    // Nothing but the sender changes in the record, so the different answer comes from the check
    // of the sender.
    record.hdr.hwndFrom = m_frame->ReBarWindow();
    EXPECT_EQ(plat::SendMessage(m_frame->GetHwnd(), plat::WM_NOTIFY, 0, plat::PackPointer(&record)), 0);
}

// In the dark scheme the main tool bar stands in the bar colour like the menu bar and the rebar:
// between and inside its buttons, with the button texts in the bar's text colour.
class DarkFrameBarsTest : public test::MainFrameFixture {
protected:
    // The scheme is switched and the colours are built again before the base sets up the frame, so
    // the bars are created in dark colours and never have to change over.
    void SetUp() override {
        AppearanceManager& appearance = AppearanceManager::GetInstance();
        appearance.SetDarkMode(true);
        appearance.ResetThemeColorsForTest(plat::GetSysColor);
        MainFrameFixture::SetUp();
    }
    // The frame goes first, then the light scheme comes back. The manager is shared by the whole
    // process, so without this the tests that follow would run in dark colours.
    void TearDown() override {
        MainFrameFixture::TearDown();
        AppearanceManager& appearance = AppearanceManager::GetInstance();
        appearance.SetDarkMode(false);
        appearance.ResetThemeColorsForTest(plat::GetSysColor);
    }
};

// Checks two things: the pixels of the tool bar as it is really shown, and the colours the frame
// writes into the record when the bar asks how to draw a button.
TEST_F(DarkFrameBarsTest, ToolBarIsPaintedInTheBarColours) {
    Start();
    plat::test::Drain();
    ThemeColors& theme = AppearanceManager::GetInstance().GetThemeColors();
    const plat::ColorRef back = theme[ThemeColors::barBack].GetColor();
    // Makes sure that the dark scheme is in force. In the light scheme the comparisons below could
    // pass without testing anything dark.
    ASSERT_EQ(back, plat::RGB(0x20, 0x20, 0x20));
    const plat::Hwnd bar = m_frame->ToolBar().GetHwnd();
    const plat::Hwnd rebar = m_frame->ReBarWindow();
    // QRgb and ColorRef hold their channels in different order, so the colour is put together
    // again from red, green and blue instead of comparing the raw numbers.
    const auto pixel = [](const QImage& image, int32_t x, int32_t y) {
        const QRgb rgb = image.pixel(x, y);
        return plat::RGB(uint8_t(qRed(rgb)), uint8_t(qGreen(rgb)), uint8_t(qBlue(rgb)));
    };
    const QImage shown = plat::test::Snapshot(bar);
    ASSERT_FALSE(shown.isNull());
    const plat::Rect client = plat::GetClientRect(bar);
    plat::Rect first, last;
    const auto count = plat::SendMessage(bar, plat::TB_BUTTONCOUNT, 0, 0);
    ASSERT_GT(count, 2);
    plat::SendMessage(bar, plat::TB_GETITEMRECT, 0, plat::PackPointer(&first));
    // This message takes an index, not a command id, so the last button is count - 1.
    plat::SendMessage(bar, plat::TB_GETITEMRECT, plat::WParam(count - 1), plat::PackPointer(&last));
    struct Spot {
        const char* what;
        int32_t x, y;
    };
    // Spots in the buttons' corners and in the empty parts of the bar. Right and bottom edges are
    // exclusive, hence the - 1. The clamp keeps the third spot in the image: a last button ending
    // at 300 in a client 302 wide gives 301 instead of 304.
    const Spot spots[] = {
        {"a button's corner", first.left + 1, first.top + 1},
        {"below the buttons", first.left + 2, client.bottom - 1},
        {"right of the last button", std::min(last.right + 4, client.right - 1), client.Height() / 2},
        {"the last button's corner", last.right - 2, last.top + 1},
    };
    for (const Spot& spot : spots) EXPECT_EQ(pixel(shown, spot.x, spot.y), back) << spot.what;

    // The texts and drop-down arrows: light on dark, disabled buttons grayed.
    const plat::ColorRef text = theme[ThemeColors::barText].GetColor();
    const plat::ColorRef gray = theme[ThemeColors::grayText].GetColor();
    struct Item {
        uint32_t state;
        plat::ColorRef text;
    };
    for (const Item& item :
         {Item{0, text}, Item{plat::CDIS_CHECKED, text}, Item{plat::CDIS_DISABLED, gray}}) {
        // A new record for each state, so colours written for the state before cannot pass for an
        // answer.
        plat::NmTbCustomDraw record;
        record.nmcd.hdr = {bar, 0, plat::NM_CUSTOMDRAW};
        record.nmcd.dwDrawStage = plat::CDDS_ITEMPREPAINT;
        record.nmcd.uItemState = item.state;
        // TBCDRF_USECDCOLORS tells the tool bar to draw with the colours in the record, so the
        // handler has to fill them in before it returns.
        EXPECT_EQ(plat::SendMessage(m_frame->GetHwnd(), plat::WM_NOTIFY, 0, plat::PackPointer(&record)),
                  plat::TBCDRF_USECDCOLORS);
        EXPECT_EQ(record.clrBtnFace, back);
        EXPECT_EQ(record.clrText, item.text) << item.state;
    }
    // Another sender's drawing is not the tool bar's.
    plat::NmTbCustomDraw other;
    other.nmcd.hdr = {rebar, 0, plat::NM_CUSTOMDRAW};
    other.nmcd.dwDrawStage = plat::CDDS_ITEMPREPAINT;
    EXPECT_EQ(plat::SendMessage(m_frame->GetHwnd(), plat::WM_NOTIFY, 0, plat::PackPointer(&other)), 0);
    // Still the value the record started with: the frame wrote no colour for a sender other than
    // the tool bar.
    EXPECT_EQ(other.clrBtnFace, plat::ColorRef(0));
}

// About with Control and Shift held opens the icon overview, but only where extra macros are
// configured; otherwise the command is not the frame's to take.
TEST_F(FrameBarsTest, AboutWithControlAndShiftShowsTheIconOverview) {
    Start();
    // Otherwise the About box shows; the runner closes it as a user would.
    int aboutBoxes = 0;
    // Stands in for showing a dialog. The cast counts About boxes alone, though any other dialog
    // would be answered with IDCANCEL as well. It refers to a local counter, so it has to be taken
    // out before the test returns.
    CMainFrame::SetToolDialogRunner([&](CToolDialog& dialog, plat::Hwnd) {
        aboutBoxes += dynamic_cast<CAboutDlg*>(&dialog) != nullptr;
        return intptr_t(plat::IDCANCEL);
    });
    struct Case {
        const char* what;
        bool control, shift, variable;
        bool overview;
    };
    // The case that opens the overview comes last. Nothing in the loop closes that window, so a
    // case after it would find it still visible.
    const Case cases[] = {
        {"plain", false, false, true, false},
        {"control only", true, false, true, false},
        {"without the variable", true, true, false, false},
        {"control, shift and the variable", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        aboutBoxes = 0;
        if (c.variable)
            ::setenv("AdditionalMacroPath", "/tmp", 1);
        else
            ::unsetenv("AdditionalMacroPath");
        // The keys are set just for this one command and released straight after it, so they
        // cannot leak into the next case.
        plat::SetKeyDown(plat::VK_CONTROL, c.control);
        plat::SetKeyDown(plat::VK_SHIFT, c.shift);
        plat::SendMessage(m_frame->GetHwnd(), plat::WM_COMMAND, plat::MakeWParam(57664, 0), 0);
        plat::ResetKeyState();
        // The window may not have been created yet, so its existence is asked before its
        // visibility.
        const bool shown =
            m_frame->IconView().IsWindow() && plat::IsWindowVisible(m_frame->IconView().GetHwnd());
        EXPECT_EQ(shown, c.overview);
        EXPECT_EQ(aboutBoxes, c.overview ? 0 : 1);
    }
    CMainFrame::SetToolDialogRunner({});
    ::unsetenv("AdditionalMacroPath");
}

// Every image of each size 48 pixels apart, wrapping at the right edge; each size on new rows.
TEST_F(FrameBarsTest, IconOverviewDrawsEverySizeFromANewRow) {
    Start();
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    constexpr int32_t kWidth = 200;
    plat::Surface surface({kWidth, 4000});
    plat::DeviceContext dc(surface);
    plat::DrawLog log;
    dc.SetDrawLog(&log);
    IconViewWindow::PaintImages(dc, {0, 0, kWidth, 4000});
    const std::vector<plat::DrawRecord> records = log.Records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0].kind, plat::DrawKind::FillRect);
    EXPECT_EQ(records[0].color, appearance.GetPaletteColor(0)) << "the menu brush";

    // Starts one cell above the surface, because the first image counts as a new size and moves
    // down by a cell, which brings it to 0.
    int32_t expectedX = 0, expectedY = -IconViewWindow::kCell;
    // No image is 0 wide, so the first one takes the branch for a new size.
    int32_t size = 0;
    size_t images = 0;
    for (const plat::DrawRecord& r : records) {
        if (r.kind != plat::DrawKind::ImageList) continue;
        ++images;
        if (r.rect.Width() != size) {
            // A new size: first column of a new row.
            size = r.rect.Width();
            expectedX = 0;
            expectedY += IconViewWindow::kCell;
        } else if (expectedX + size > kWidth) {
            expectedX = 0;
            expectedY += IconViewWindow::kCell;
        }
        ASSERT_EQ(r.rect.left, expectedX) << "image " << images;
        ASSERT_EQ(r.rect.top, expectedY) << "image " << images;
        expectedX += IconViewWindow::kCell;
    }
    // Counted from the image lists themselves, so an image left out or drawn twice shows up. A
    // size without a list gives null and adds nothing.
    size_t expected = 0;
    for (const int32_t s : {16, 20, 24, 32, 48})
        if (plat::HImageList* list = appearance.GetImageListForSize(s))
            expected += size_t(plat::ImageList_GetImageCount(*list));
    EXPECT_EQ(images, expected);
    EXPECT_GT(images, 4u) << "more than one row for a size";

    // The window over the frame is painted so.
    m_frame->ShowIconView();
    ASSERT_TRUE(m_frame->IconView().IsWindow());
    EXPECT_TRUE(plat::IsWindowVisible(m_frame->IconView().GetHwnd()));
    plat::test::Drain();
    const QImage shown = plat::test::Snapshot(m_frame->IconView().GetHwnd());
    ASSERT_FALSE(shown.isNull());
    // Images fill the window from the top left, so the bottom right corner is where bare
    // background is expected.
    const QRgb corner = shown.pixel(shown.width() - 1, shown.height() - 1);
    EXPECT_EQ(plat::RGB(uint8_t(qRed(corner)), uint8_t(qGreen(corner)), uint8_t(qBlue(corner))),
              appearance.GetPaletteColor(0));
}

// What dialogs stored goes into the recent settings, one entry per name, as the next start reads it.
TEST_F(FrameBarsTest, DialogPlacementsAreWrittenBackOnePerName) {
    Start();
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    appearance.SetStoredWindowRect(u"GotoDialog", {{-30, 20, 270, 220}, 96});
    appearance.SetStoredWindowRect(u"FindDialog", {{10, 12, 410, 312}, 144});
    m_frame->StoreDialogPlacements();
    // The same name with a new rectangle. Storing again has to replace the entry: the width is now
    // 515 - 15 = 500, and the old 400 must not remain as a second entry.
    appearance.SetStoredWindowRect(u"FindDialog", {{15, 12, 515, 312}, 144});
    m_frame->StoreDialogPlacements();

    const CIRecentSettings recent = config::GetAppConfigRoot().getRecentSettings();
    struct Stored {
        std::u16string name;
        int32_t x, y, w, h, dpi;
        bool operator==(const Stored&) const = default;
    };
    std::vector<Stored> stored;
    for (uint64_t i = 0; i < recent.getDialogPositionCount(); ++i) {
        const CIWindowsPosition p = recent.getDialogPositionAt(i);
        stored.push_back({p.getName(), p.getX(), p.getY(), p.getW(), p.getH(), p.getDpi()});
    }
    // The comparison includes the order: FindDialog is expected first, although GotoDialog was
    // handed over before it.
    const std::vector<Stored> expected = {{u"FindDialog", 15, 12, 500, 300, 144},
                                          {u"GotoDialog", -30, 20, 300, 200, 96}};
    EXPECT_EQ(stored, expected);
}

}  // namespace
}  // namespace vuna
