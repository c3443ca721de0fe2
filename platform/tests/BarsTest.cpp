/*
 * Drives the tool bar, rebar and status bar through window messages and checks their replies,
 * their notifications, what they draw and where they place themselves. The fixture supplies a
 * recording parent window and an image list; a test creates its bar below that parent and puts a
 * handler on the parent to catch what the bar sends up. Drawing is observed by attaching a DrawLog
 * to a window, draining the queue so the pending paint runs, and detaching the log again. Tip
 * delays run on a test clock that moves when a test advances it. One further test hands
 * notifications straight to NotifyReflector, with a plain recording window as the control.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <string>
#include <vector>

#include "RecordingWindow.h"
#include "TestHarness.h"
#include "platform/core/BarConstants.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/DrawLog.h"
#include "platform/core/GdiConstants.h"
#include "platform/drawing/Icon.h"
#include "platform/drawing/IconStore.h"
#include "platform/drawing/ImageList.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/windows/NotifyReflector.h"
#include "platform/core/Notifications.h"
#include "platform/QtBridge.h"
#include "platform/core/ToolTipInfo.h"
#include "platform/drawing/Painting.h"
#include "platform/controls/ReBar.h"
#include "platform/controls/StatusBar.h"
#include "platform/core/Styles.h"
#include "platform/core/SysColor.h"
#include "platform/controls/ToolBar.h"

namespace plat {
namespace {

// Command identifiers of the buttons. TB_ENABLEBUTTON, TB_CHECKBUTTON, TB_GETBUTTONTEXT and the
// notifications name a button by these, whereas TB_GETITEMRECT goes by position, so the two kinds
// of number must not be mixed up.
constexpr int32_t kOpen = 57601;
constexpr int32_t kSave = 57603;
constexpr int32_t kHistory = 32900;

// Holds the parent, the tool bar object and its images. SetUp creates the parent and the images
// but no bar, because the tests differ in the bar they need, in its parent and in its style.
class BarsTest : public test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        // The width of 320 comes back in the rebar test, where the bar has to take its parent's
        // full width.
        ASSERT_TRUE(frame.Create(Host(), {0, 0, 320, 200}, u"", WS_CHILD | WS_VISIBLE));
        images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 4);
        // Fills the list from the first icons the store names. The count is tested before an icon
        // is added, so the loop stops at three images, indices 0 to 2, which are the ones
        // AddButtons refers to.
        for (uint32_t id : IconStore::Ids()) {
            if (ImageList_GetImageCount(images) == 3) {
                break;
            }
            HIcon icon = IconStore::Load(id, 16);
            // Index -1 appends instead of replacing. The icon is destroyed straight afterwards, so
            // the list has to manage without that handle when the bar draws from it later.
            ImageList_ReplaceIcon(images, -1, icon);
            DestroyIcon(icon);
        }
    }
    void TearDown() override {
        // The window goes before the image list because a tool bar below it was given the list's
        // handle. The base class comes last, since its host window is the frame's parent.
        DestroyWindow(frame.GetHwnd());
        ImageList_Destroy(images);
        ActiveWindowTest::TearDown();
    }

    // Creates the tool bar with id 2 and gives it four entries: index 0 is Open, 1 is Save, 2 a
    // separator and 3 the History drop-down. A null parent means the frame; the rebar test passes
    // the rebar instead, so that the bar becomes the child of a band.
    void AddButtons(Hwnd parent = Hwnd(), uint32_t style = 0) {
        ASSERT_TRUE(toolBar.Create(parent ? parent : frame.GetHwnd(), {0, 0, 200, 26}, 2, style));
        // Each row starts with image index, command, state and style. Save has state 0, so it
        // begins disabled. The separator's image index of 0 names a real image, yet nothing may be
        // drawn for it.
        const TbButton buttons[] = {
            {0, kOpen, TBSTATE_ENABLED, BTNS_BUTTON, 0, nullptr},
            {1, kSave, 0, BTNS_BUTTON, 0, nullptr},
            {0, 0, 0, BTNS_SEP, 0, nullptr},
            {2, kHistory, TBSTATE_ENABLED, BTNS_DROPDOWN, 0, u"History"},
        };
        // Has to come before TB_ADDBUTTONS: it tells the bar the size of one record in the array
        // it is about to read.
        SendMessage(toolBar.GetHwnd(), TB_BUTTONSTRUCTSIZE, sizeof(TbButton));
        SendMessage(toolBar.GetHwnd(), TB_SETIMAGELIST, 0, LParam(images.Value()));
        // Gives the drop-down an arrow area of its own at the right, which is where the click test
        // aims to get TBN_DROPDOWN instead of a command.
        SendMessage(toolBar.GetHwnd(), TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
        SendMessage(toolBar.GetHwnd(), TB_ADDBUTTONS, 4, reinterpret_cast<LParam>(buttons));
    }
    // Takes a position in the bar, separator included, and gives the rectangle in the bar's client
    // coordinates. The same numbers therefore serve for mouse messages and for pixels of a
    // snapshot.
    Rect ButtonRect(int32_t index) {
        Rect r;
        SendMessage(toolBar.GetHwnd(), TB_GETITEMRECT, WParam(index), reinterpret_cast<LParam>(&r));
        return r;
    }

    test::RecordingWindow frame;
    ToolBar toolBar;
    // Owned by the fixture. The tool bar is handed the bare value and does not free it; TearDown
    // does.
    HImageList images;
};

// Follows one bar through its first paint, its layout, three clicks and the messages that query or
// change a button.
TEST_F(BarsTest, ToolBarButtonsSeparatorsAndDropDowns) {
    AddButtons();
    DrawLog log;
    // The log is a local while the bar lives until TearDown, so the pointer is taken back as soon
    // as the first paint has been recorded.
    SetWindowDrawLog(toolBar.GetHwnd(), &log);
    test::Drain();
    SetWindowDrawLog(toolBar.GetHwnd(), nullptr);

    EXPECT_EQ(SendMessage(toolBar.GetHwnd(), TB_BUTTONCOUNT), 4);
    EXPECT_EQ(log.OfKind(DrawKind::ImageList).size(), 3u) << "the separator has no image";
    const Rect sep = ButtonRect(2);
    const Rect history = ButtonRect(3);
    EXPECT_EQ(sep.left, ButtonRect(1).right);
    EXPECT_LT(sep.Width(), ButtonRect(0).Width());
    EXPECT_GT(history.Width(), ButtonRect(0).Width()) << "the drop-down arrow takes room";
    EXPECT_FALSE(log.OfKind(DrawKind::Polygon).empty()) << "the arrow is drawn";

    // Clicks: a command, a disabled button, the arrow of the drop-down.
    NmToolBar dropped;
    // Copies the whole record, because the pointer belongs to the sender and is good only during
    // the call. Returning false leaves the message to its normal handling.
    frame.handler = [&](MsgId msg, WParam, LParam lParam, LResult&) {
        if (msg == WM_NOTIFY && reinterpret_cast<const NotifyHeader*>(lParam)->code == TBN_DROPDOWN) {
            dropped = *reinterpret_cast<const NmToolBar*>(lParam);
        }
        return false;
    };
    // Sends the release without a press before it: the bar acts on WM_LBUTTONUP alone. The point
    // is in client coordinates.
    const auto click = [&](Point p) { SendMessage(toolBar.GetHwnd(), WM_LBUTTONUP, 0, PackPoint(p)); };
    click({ButtonRect(0).left + 3, 5});
    click({ButtonRect(1).left + 3, 5});
    click({history.right - 3, 5});
    // Three clicks give one command. Open sends it, Save is disabled and stays silent, and the
    // arrow of History reports TBN_DROPDOWN in place of a command.
    ASSERT_EQ(frame.Count(WM_COMMAND), 1u);
    // The low word carries the command and the high word 0, while lParam names the bar, as for a
    // command from a control.
    EXPECT_EQ(frame.Only(WM_COMMAND)[0].wParam, MakeWParam(kOpen, 0));
    EXPECT_EQ(Hwnd::FromParam(uintptr_t(frame.Only(WM_COMMAND)[0].lParam)), toolBar.GetHwnd());
    EXPECT_EQ(dropped.iItem, kHistory);
    EXPECT_EQ(dropped.rcButton, history);

    // The reply tells whether the command exists: 1 for Save, 0 for 999, which no button has.
    EXPECT_EQ(SendMessage(toolBar.GetHwnd(), TB_ENABLEBUTTON, kSave, 1), 1);
    EXPECT_EQ(SendMessage(toolBar.GetHwnd(), TB_ISBUTTONENABLED, kSave), 1);
    EXPECT_EQ(SendMessage(toolBar.GetHwnd(), TB_ENABLEBUTTON, 999, 1), 0);
    char16_t text[32] = {};
    // The reply is the length without the closing zero: "History" has 7 characters.
    EXPECT_EQ(SendMessage(toolBar.GetHwnd(), TB_GETBUTTONTEXT, kHistory, reinterpret_cast<LParam>(text)), 7);
    EXPECT_EQ(std::u16string(text), u"History");
}

// The parent's NM_CUSTOMDRAW: its background and colours replace the bar's own, per stage.
TEST_F(BarsTest, ToolBarCustomDrawTakesTheParentsBackgroundAndColours) {
    // Three colours that differ from one another, so that a pixel or a record tells which of the
    // parent's answers it came from.
    constexpr ColorRef kBack = RGB(0x20, 0x20, 0x20);
    constexpr ColorRef kFace = RGB(0x30, 0x40, 0x50);
    constexpr ColorRef kText = RGB(0xF0, 0xE0, 0xD0);
    // One pair of answers from the parent and what must be seen afterwards: prepaint answers the
    // stage before the bar draws, item answers the stage of a single button.
    struct Case {
        const char* name;
        LResult prepaint;
        LResult item;
        bool faceDrawn;     // the buttons stand on kFace
        bool backDrawn;     // the parent's background is left between the buttons
        bool buttonsDrawn;  // images and text drawn at all
    };
    // The item answer counts only if prepaint asked for item stages. In the last row it is
    // therefore never requested: CDRF_SKIPDEFAULT at prepaint ends the painting, and the colours
    // set for items cannot show. In the third row the colours are set, but the button is then
    // skipped, so kFace stays unseen as well.
    const Case cases[] = {
        {"default", CDRF_DODEFAULT, CDRF_DODEFAULT, false, true, true},
        {"colours", CDRF_NOTIFYITEMDRAW, TBCDRF_USECDCOLORS, true, true, true},
        {"item skipped", CDRF_NOTIFYITEMDRAW, CDRF_SKIPDEFAULT, false, true, false},
        {"all skipped", CDRF_SKIPDEFAULT, TBCDRF_USECDCOLORS, false, true, false},
    };
    AddButtons();
    // With Open checked, Save disabled and History plain, the three buttons report three different
    // states.
    SendMessage(toolBar.GetHwnd(), TB_CHECKBUTTON, kOpen, 1);
    for (const Case& c : cases) {
        std::vector<uint32_t> stages;
        std::vector<uintptr_t> items;
        std::vector<uint32_t> states;
        frame.handler = [&](MsgId msg, WParam, LParam lParam, LResult& result) {
            if (msg != WM_NOTIFY) return false;
            // Notification records begin with the header, so the code can be read through this
            // cast before the kind of record is known. The other fields may be touched only after
            // the check on the next line.
            auto* record = reinterpret_cast<NmTbCustomDraw*>(lParam);
            if (record->nmcd.hdr.code != NM_CUSTOMDRAW) return false;
            EXPECT_EQ(record->nmcd.hdr.hwndFrom, toolBar.GetHwnd());
            stages.push_back(record->nmcd.dwDrawStage);
            if (record->nmcd.dwDrawStage == CDDS_PREPAINT) {
                // Filled at prepaint, through the device context of the record, so that the
                // buttons are drawn on top of it. At a later stage it would cover them.
                record->nmcd.hdc->FillSolidRect(record->nmcd.rc, kBack);
                result = c.prepaint;
            } else {
                items.push_back(record->nmcd.dwItemSpec);
                states.push_back(record->nmcd.uItemState);
                // The handler overwrites clrText below, so this also checks that the bar sets the
                // colour afresh for each button: kText written for Open must not turn up again
                // when Save is announced.
                EXPECT_EQ(
                    record->clrText,
                    GetSysColor((record->nmcd.uItemState & CDIS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT))
                    << "the bar's own colour comes first";
                // Written in every case, but the bar may use them only when the answer is
                // TBCDRF_USECDCOLORS.
                record->clrBtnFace = kFace;
                record->clrText = kText;
                result = c.item;
            }
            return true;
        };
        DrawLog log;
        SetWindowDrawLog(toolBar.GetHwnd(), &log);
        // From the second round on the bar has already been painted, so a new paint has to be
        // requested before draining.
        InvalidateRect(toolBar.GetHwnd(), nullptr, true);
        test::Drain();
        SetWindowDrawLog(toolBar.GetHwnd(), nullptr);
        const QImage shown = test::Snapshot(toolBar.GetHwnd());
        ASSERT_FALSE(shown.isNull()) << c.name;
        // Converts to the ColorRef layout before comparing: QRgb keeps red in the higher byte and
        // blue in the lowest, a ColorRef the other way round.
        const auto pixel = [&](Point p) {
            const QRgb rgb = shown.pixel(p.x, p.y);
            return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
        };
        const Rect save = ButtonRect(1);
        const Rect history = ButtonRect(3);
        // A corner of a button (inside the edge), the room right of the last button.
        EXPECT_EQ(pixel({save.left + 2, save.top + 2}) == kFace, c.faceDrawn) << c.name;
        // The point lies beyond the last button, where no item colour applies, so the parent's
        // fill must survive in all four cases.
        EXPECT_EQ(pixel({history.right + 5, 3}), kBack) << c.name;
        EXPECT_EQ(!log.OfKind(DrawKind::ImageList).empty(), c.buttonsDrawn) << c.name;
        if (c.prepaint & CDRF_NOTIFYITEMDRAW) {
            // Each button but the separator, by its command, with its state.
            EXPECT_EQ(items,
                      (std::vector<uintptr_t>{uintptr_t(kOpen), uintptr_t(kSave), uintptr_t(kHistory)}))
                << c.name;
            ASSERT_EQ(states.size(), 3u);
            EXPECT_EQ(states[0], CDIS_CHECKED) << c.name;
            EXPECT_EQ(states[1], CDIS_DISABLED) << c.name;
            EXPECT_EQ(states[2], 0u) << c.name;
        } else {
            EXPECT_EQ(stages, std::vector<uint32_t>{CDDS_PREPAINT}) << c.name;
        }
        if (c.faceDrawn) {
            const std::vector<DrawRecord> arrows = log.OfKind(DrawKind::Polygon);
            ASSERT_EQ(arrows.size(), 1u) << c.name;
            EXPECT_EQ(arrows[0].color, kText) << "the drop-down arrow in the text colour";
        }
    }
    // The handler refers to locals of a loop round that is over, so it is removed before TearDown
    // causes further messages to the frame.
    frame.handler = nullptr;
}

// Builds a rebar of two rows, then hides the second. The height is followed through the
// notifications, through RB_GETBARHEIGHT and through the real window rectangles.
TEST_F(BarsTest, ReBarPlacesItsBandsInRows) {
    ReBar rebar;
    ASSERT_TRUE(rebar.Create(frame.GetHwnd(), 3));
    AddButtons(rebar.GetHwnd());
    std::vector<int32_t> heightChanges;
    frame.handler = [&](MsgId msg, WParam, LParam lParam, LResult&) {
        if (msg == WM_NOTIFY && reinterpret_cast<const NotifyHeader*>(lParam)->code == RBN_HEIGHTCHANGE) {
            // Asks for the height from inside the notification, which proves that the new height
            // is already in force when the parent hears of the change.
            heightChanges.push_back(int32_t(SendMessage(rebar.GetHwnd(), RB_GETBARHEIGHT)));
        }
        return false;
    };
    ReBarBandInfo band;
    // fMask names the fields the bar is to read from the record; the rest is ignored. The id 7 is
    // looked up again further down.
    band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE | RBBIM_ID;
    band.hwndChild = toolBar.GetHwnd();
    band.cxMinChild = toolBar.IdealWidth();
    band.cyMinChild = toolBar.IdealHeight();
    band.wID = 7;
    // Index -1 appends the band.
    ASSERT_EQ(SendMessage(rebar.GetHwnd(), RB_INSERTBAND, WParam(-1), reinterpret_cast<LParam>(&band)), 1);

    // A row is 4 pixels higher than the child height its band asks for. The second band asks for
    // 20 and so adds 24 to the bar.
    const int32_t row = toolBar.IdealHeight() + 4;
    EXPECT_EQ(GetClientRect(rebar.GetHwnd()), (Rect{0, 0, 320, row})) << "parent's width, the band's height";
    const Rect child = GetWindowRect(toolBar.GetHwnd());
    const Rect bar = GetWindowRect(rebar.GetHwnd());
    EXPECT_GT(child.left, bar.left) << "room for the gripper";
    EXPECT_EQ(child.Height(), toolBar.IdealHeight());
    EXPECT_EQ(child.right, bar.right - 2) << "the last band of a row takes the rest";

    // A band with a text and no child window. RBBS_BREAK puts it on a row of its own, and
    // cyMinChild still sets that row's height.
    ReBarBandInfo second;
    second.fMask = RBBIM_STYLE | RBBIM_TEXT | RBBIM_CHILDSIZE;
    second.fStyle = RBBS_BREAK;
    second.lpText = u"Find";
    second.cyMinChild = 20;
    SendMessage(rebar.GetHwnd(), RB_INSERTBAND, WParam(-1), reinterpret_cast<LParam>(&second));
    EXPECT_EQ(SendMessage(rebar.GetHwnd(), RB_GETROWCOUNT), 2);
    EXPECT_EQ(SendMessage(rebar.GetHwnd(), RB_GETBARHEIGHT), row + 24);
    // One notification for each insertion, and none repeated with an unchanged height.
    EXPECT_EQ(heightChanges, (std::vector<int32_t>{row, row + 24}));
    EXPECT_EQ(SendMessage(rebar.GetHwnd(), RB_IDTOINDEX, 7), 0);
    // Each band's rectangle: the rows one below the other over the bar's width; none past the end.
    Rect rects[2];
    for (WParam i = 0; i < 2; ++i)
        ASSERT_EQ(SendMessage(rebar.GetHwnd(), RB_GETRECT, i, reinterpret_cast<LParam>(&rects[i])), 1);
    EXPECT_EQ(rects[0], (Rect{0, 0, 320, row}));
    EXPECT_EQ(rects[1], (Rect{0, row, 320, row + 24}));
    // With two bands index 2 is past the end, and the reply is 0. The first rectangle has been
    // checked by now and serves as a spare buffer.
    EXPECT_EQ(SendMessage(rebar.GetHwnd(), RB_GETRECT, 2, reinterpret_cast<LParam>(&rects[0])), 0);

    // A hidden band gives up its row, so the height falls back to that of the first row.
    SendMessage(rebar.GetHwnd(), RB_SHOWBAND, 1, 0);
    EXPECT_EQ(SendMessage(rebar.GetHwnd(), RB_GETBARHEIGHT), row);
    test::Drain();
    EXPECT_FALSE(test::Snapshot(rebar.GetHwnd()).isNull());
}

// Compares a full first paint with the paint after two text messages, of which one changes
// something.
TEST_F(BarsTest, StatusBarPaneTextChangeRepaintsOnlyThatPane) {
    StatusBar status;
    ASSERT_TRUE(status.Create(frame.GetHwnd(), 4));
    // Right edges of the panes, not widths; -1 runs to the end of the bar. Pane 1 therefore lies
    // between 100 and 200.
    const int32_t parts[] = {100, 200, -1};
    ASSERT_EQ(SendMessage(status.GetHwnd(), SB_SETPARTS, 3, reinterpret_cast<LParam>(parts)), 1);
    const char16_t* texts[] = {u"Ready", u"Line 1", u"UTF-8"};
    for (WParam i = 0; i < 3; ++i) {
        SendMessage(status.GetHwnd(), SB_SETTEXT, i, reinterpret_cast<LParam>(texts[i]));
    }
    DrawLog log;
    SetWindowDrawLog(status.GetHwnd(), &log);
    test::Drain();
    std::vector<std::u16string> drawn;
    for (const DrawRecord& r : log.OfKind(DrawKind::DrawText)) {
        drawn.push_back(r.text);
    }
    EXPECT_EQ(drawn, (std::vector<std::u16string>{u"Ready", u"Line 1", u"UTF-8"}));
    EXPECT_EQ(GetWindowRect(status.GetHwnd()).bottom, GetWindowRect(frame.GetHwnd()).bottom)
        << "along the bottom";

    Rect pane1;
    ASSERT_EQ(SendMessage(status.GetHwnd(), SB_GETRECT, 1, reinterpret_cast<LParam>(&pane1)), 1);
    EXPECT_EQ(pane1.left, 100);
    EXPECT_EQ(pane1.right, 200);

    // The first paint is done and its records are dropped, so whatever the log holds after the
    // next drain was caused by the two messages below.
    log.Clear();
    SendMessage(status.GetHwnd(), SB_SETTEXT, 1, reinterpret_cast<LParam>(u"Line 42"));
    SendMessage(status.GetHwnd(), SB_SETTEXT, 2, reinterpret_cast<LParam>(u"UTF-8"));  // unchanged
    test::Drain();
    SetWindowDrawLog(status.GetHwnd(), nullptr);
    const std::vector<DrawRecord> texts2 = log.OfKind(DrawKind::DrawText);
    ASSERT_EQ(texts2.size(), 1u);
    EXPECT_EQ(texts2[0].text, u"Line 42");
    // The intersection equals the rectangle exactly when it lies wholly inside the pane. A record
    // from 90 to 150 would be cut to 100 to 150 and fail.
    for (const DrawRecord& r : log.Records()) {
        EXPECT_TRUE(Rect::Intersect(r.rect, pane1) == r.rect) << "drawing outside pane 1 at " << r.rect.left;
    }

    char16_t buffer[32] = {};
    const LResult got = SendMessage(status.GetHwnd(), SB_GETTEXT, 1, reinterpret_cast<LParam>(buffer));
    EXPECT_EQ(LoWord(uintptr_t(got)), 7);
    EXPECT_EQ(std::u16string(buffer), u"Line 42");
    // There are three panes, so index 5 is refused with 0.
    EXPECT_EQ(SendMessage(status.GetHwnd(), SB_SETTEXT, 5, reinterpret_cast<LParam>(u"x")), 0);

    // The pane edges show in the picture.
    const QImage picture = test::Snapshot(status.GetHwnd());
    // Compares a point just right of the edge at 100 with one well inside the pane.
    EXPECT_NE(picture.pixelColor(101, picture.height() / 2), picture.pixelColor(150, 2));
}

// A control's parent passes notifications back to their sender, which receives them as OCM_
// messages and supplies the result.
TEST_F(BarsTest, NotificationsGoBackToTheControlThatSentThem) {
    test::RecordingWindow control;
    ASSERT_TRUE(control.Create(frame.GetHwnd(), {0, 0, 10, 10}, u"", WS_CHILD, 0, 9));
    // Different results for the two messages show which of them arrived, and that the control's
    // result gets back to the caller of Reflect.
    control.handler = [](MsgId msg, WParam, LParam, LResult& result) {
        result = msg == OCM_NOTIFY ? 5 : 6;
        return msg == OCM_NOTIFY || msg == OCM_COMMAND;
    };
    NotifyHeader header{control.GetHwnd(), 9, -2};
    LResult result = 0;
    // For WM_NOTIFY the sender is named in the header, for WM_COMMAND in lParam. With lParam 0
    // there is no control to send to, so Reflect returns false.
    EXPECT_TRUE(NotifyReflector::Reflect(WM_NOTIFY, 9, reinterpret_cast<LParam>(&header), result));
    EXPECT_EQ(result, 5);
    EXPECT_TRUE(NotifyReflector::Reflect(WM_COMMAND, MakeWParam(9, 0), control.GetHwnd().ToLParam(), result));
    EXPECT_EQ(result, 6);
    EXPECT_FALSE(NotifyReflector::Reflect(WM_COMMAND, MakeWParam(9, 0), 0, result)) << "a menu command";
    EXPECT_EQ(control.Only(OCM_NOTIFY).size(), 1u);
    DestroyWindow(control.GetHwnd());
}

TEST_F(BarsTest, ToolBarTipsAskTheParentAndFollowTheMouse) {
    AddButtons(Hwnd(), TBSTYLE_TOOLTIPS);
    // The pointer is over the bar, or tracking its leave would end the tip at once.
    WidgetOf(toolBar.GetHwnd())->setAttribute(Qt::WA_UnderMouse, true);
    std::vector<uintptr_t> asked;
    // Plays the parent that supplies the tip texts and notes each request. The tests below use the
    // number of requests to tell whether a delay ran out or was started again.
    frame.handler = [&](MsgId msg, WParam, LParam lParam, LResult&) {
        if (msg != WM_NOTIFY) return false;
        auto* info = reinterpret_cast<NmTtDispInfo*>(lParam);
        if (info->hdr.code != TTN_GETDISPINFO) return false;
        EXPECT_EQ(info->hdr.hwndFrom, toolBar.GetHwnd());
        asked.push_back(info->hdr.idFrom);
        // The save button has no tip.
        if (info->hdr.idFrom == uintptr_t(kOpen)) info->text = u"Open a file";
        if (info->hdr.idFrom == uintptr_t(kHistory)) info->text = u"Recent files";
        return true;
    };
    // Moves the mouse to a point in the button and drains, so that the bar has dealt with the move
    // before the clock is advanced.
    const auto move = [&](int32_t index) {
        const Rect r = ButtonRect(index);
        SendMessage(toolBar.GetHwnd(), WM_MOUSEMOVE, 0, PackPoint({r.left + 3, 5}));
        test::Drain();
    };
    const auto shown = [&] { return toolBar.TipText(); };

    move(0);
    // The delay is 500: after 499 nothing has been asked, and the second move does not restart it,
    // so one more unit is enough.
    test::Clock().Advance(499);
    EXPECT_TRUE(asked.empty()) << "the mouse has to rest first";
    move(0);  // moving within the button does not start again
    test::Clock().Advance(1);
    EXPECT_EQ(asked, std::vector<uintptr_t>{uintptr_t(kOpen)});
    EXPECT_EQ(shown(), u"Open a file");

    // On to the next button while a tip shows: its tip comes almost at once; none for no text.
    move(1);
    EXPECT_EQ(shown(), u"");
    // 100 is enough here because a tip was showing when the mouse moved on. Save is asked about
    // and supplies no text, so no tip appears.
    test::Clock().Advance(100);
    EXPECT_EQ(asked.back(), uintptr_t(kSave));
    EXPECT_EQ(shown(), u"");

    // A separator is no tool; the next button waits the full time again.
    move(2);
    move(3);
    // Passing over the separator has ended the quick change. After 100 there are still just the
    // two earlier requests; 400 more complete the full 500.
    test::Clock().Advance(100);
    EXPECT_EQ(asked.size(), 2u);
    test::Clock().Advance(400);
    EXPECT_EQ(shown(), u"Recent files");
    // It goes by itself after a while and does not come back while the mouse stays.
    test::Clock().Advance(5000);
    EXPECT_EQ(shown(), u"");
    // A move within the same button does not bring the expired tip back, so the count stays at
    // three even after twice the normal delay.
    move(3);
    test::Clock().Advance(1000);
    EXPECT_EQ(asked.size(), 3u);

    struct Ending {
        const char* name;
        MsgId msg;
    };
    // Each round goes over the separator first, so that Open counts as newly entered and waits the
    // full 500. After the ending, another 1000 must pass without a tip although the mouse has not
    // gone to another button.
    for (const Ending& e : {Ending{"press", WM_LBUTTONDOWN}, Ending{"leave", WM_MOUSELEAVE}}) {
        move(2);
        move(0);
        test::Clock().Advance(500);
        ASSERT_EQ(shown(), u"Open a file") << e.name;
        SendMessage(toolBar.GetHwnd(), e.msg, 0, PackPoint({ButtonRect(0).left + 3, 5}));
        EXPECT_EQ(shown(), u"") << e.name;
        test::Clock().Advance(1000);
        EXPECT_EQ(shown(), u"") << e.name;
    }

    // Without the style the bar asks for nothing.
    DestroyWindow(toolBar.GetHwnd());
    asked.clear();
    AddButtons();
    // The bar was created anew and has a new widget, so the attribute has to be set again;
    // otherwise the silence could have another cause than the missing style.
    WidgetOf(toolBar.GetHwnd())->setAttribute(Qt::WA_UnderMouse, true);
    move(0);
    test::Clock().Advance(1000);
    EXPECT_TRUE(asked.empty());
}

}  // namespace
}  // namespace plat
