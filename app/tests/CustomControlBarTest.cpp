/*
 * Checks how a control bar turns pane texts into drawn items and double clicks into notifications.
 * The first tests need no window: they call static functions that parse a text, split it and
 * derive a colour. The others share a fixture with a bar under a parent window that records
 * WM_NOTIFY. They set pane texts by message, mostly draw into an off-screen surface, and then read
 * the draw log, the pixels or the pane rectangles. Texts have to be set before the drawing and
 * rectangles read after it for the two to agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "TestHarness.h"
#include "app/frame/CCustomControlBar.h"
#include "platform/BarConstants.h"
#include "platform/DeviceContext.h"
#include "platform/DrawLog.h"
#include "platform/MessageParams.h"
#include "platform/MessageQueue.h"
#include "platform/Messages.h"
#include "platform/NotifyHeader.h"
#include "platform/Notifications.h"
#include "platform/Styles.h"
#include "platform/Surface.h"
#include "platform/WindowPlacement.h"
#include "toolkit/AppearanceManager.h"

namespace vuna {
namespace {

using plat::DrawKind;
using plat::DrawRecord;

// A part that matches no item form stays whole as text, with value -1 and the default colour
// 0xC8FFC8. A colour item takes a letter or a decimal number, so C:255 gives 255. A progress item
// keeps all that follows its second colon as text: P:10:a:b gives 10 and a:b.
TEST(PaneItems, EachPartParsesToItsKindValueAndColour) {
    struct Case {
        std::u16string part;
        PaneItem item;
    };
    const Case cases[] = {
        {u"C:E", {0xC0C0FF, u"", 0, PaneItem::kColour}},
        {u"C:W", {0x00FFFF, u"", 0, PaneItem::kColour}},
        {u"C:255", {255, u"", 0, PaneItem::kColour}},
        {u"I:5", {0, u"", 5, PaneItem::kImage}},
        {u"P:40:x", {0xC8FFC8, u"x", 40, PaneItem::kProgress}},
        // Without the second colon it is no progress item but text.
        {u"P:40", {0xC8FFC8, u"P:40", -1, PaneItem::kText}},
        {u"P:-3:", {0xC8FFC8, u"", -3, PaneItem::kProgress}},
        {u"X:y", {0xC8FFC8, u"X:y", -1, PaneItem::kText}},
        {u"ab:c", {0xC8FFC8, u"ab:c", -1, PaneItem::kText}},
        {u"", {0xC8FFC8, u"", -1, PaneItem::kText}},
        {u"P:10:a:b", {0xC8FFC8, u"a:b", 10, PaneItem::kProgress}},
    };
    for (const Case& c : cases) {
        const PaneItem item = CCustomControlBar::ParsePaneItem(c.part);
        SCOPED_TRACE(std::string(c.part.begin(), c.part.end()));
        EXPECT_EQ(item.kind, c.item.kind);
        EXPECT_EQ(item.value, c.item.value);
        EXPECT_EQ(item.colour, c.item.colour);
        EXPECT_TRUE(item.text == c.item.text);
    }
}

// Three bars give four parts. The empty part in the double bar counts as an empty text item, so
// the items after it keep their positions.
TEST(PaneItems, TextSplitsAtEveryBarKeepingEmptyParts) {
    const std::vector<PaneItem> items = CCustomControlBar::SplitPaneItems(u"I:3|P:5:a||C:W");
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].kind, PaneItem::kImage);
    EXPECT_EQ(items[1].kind, PaneItem::kProgress);
    EXPECT_EQ(items[2], (PaneItem{0xC8FFC8, u"", -1, PaneItem::kText}));
    EXPECT_EQ(items[3].colour, 0x00FFFFu);
}

// Half the lightness and the saturation raised halfway to full give a dark red for a grey, which
// then falls back to the grey of its mean.
TEST(PaneItems, GripShadowOfAGreyIsAGrey) {
    const plat::ColorRef shadow = CCustomControlBar::GripShadowColour(0xF0F0F0);
    EXPECT_EQ(shadow & 0xFF, (shadow >> 8) & 0xFF);
    EXPECT_EQ(shadow & 0xFF, (shadow >> 16) & 0xFF);
    // 0xF0 is a lightness of about 0.94, halved to 0.47. With the saturation raised from 0 to 0.5
    // this gives the channels 180, 60 and 60, whose mean is 100. The tolerance of 2 leaves room
    // for rounding.
    EXPECT_NEAR(int32_t(shadow & 0xFF), 100, 2);
    EXPECT_NE(CCustomControlBar::GripShadowColour(0xD0A080) & 0xFF,
              (CCustomControlBar::GripShadowColour(0xD0A080) >> 8) & 0xFF);
}

// A window that keeps the notifications its children send.
class NotifySink : public plat::Window {
public:
    struct Received {
        plat::WParam wParam;
        int32_t code;
    };
    std::vector<Received> received;

    // Takes WM_NOTIFY alone and leaves other messages unhandled by returning false. Only the code
    // is copied out of the header, so nothing points at the sender's memory once the call is over.
    bool ProcessWindowMessage(plat::Hwnd, plat::MsgId msg, plat::WParam wParam, plat::LParam lParam,
                              plat::LResult& result, uint32_t) override {
        if (msg != plat::WM_NOTIFY) return false;
        received.push_back({wParam, reinterpret_cast<const plat::NotifyHeader*>(lParam)->code});
        result = 0;
        return true;
    }
};

// A bar of 400 x 24 with the panes 0 to 3: pane 0 whole text, panes 1 to 3 itemised.
class BarPaintTest : public plat::test::ActiveWindowTest {
protected:
    static constexpr int32_t kWidth = 400;
    static constexpr int32_t kHeight = 24;

    // The sink comes first because the bar is created as its child and sends its notifications
    // there. The last edge of -1 lets part 3 run to the right end of the bar. Pane 0 is left out
    // of the item mode, so its text is shown whole.
    void SetUp() override {
        ActiveWindowTest::SetUp();
        AppearanceManager::GetInstance().Initialize(nullptr, 96);
        ASSERT_TRUE(m_sink.Create(Host(), {0, 0, kWidth, 100}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
        ASSERT_TRUE(m_bar.Create(m_sink.GetHwnd(), 1));
        plat::MoveWindow(m_bar.GetHwnd(), 0, 50, kWidth, kHeight, false);
        const int32_t edges[] = {100, 200, 300, -1};
        plat::SendMessage(m_bar.GetHwnd(), plat::SB_SETPARTS, 4, plat::PackPointer(edges));
        m_bar.SetPanes({0, 1, 2, 3}, {0, 100, 100, 100});
        for (int32_t pane : {1, 2, 3}) m_bar.SetPaneDisplayMode(pane, CCustomControlBar::kModeItems);
    }

    void SetText(int32_t pane, const std::u16string& text) {
        plat::SendMessage(m_bar.GetHwnd(), plat::SB_SETTEXT, plat::WParam(pane),
                          plat::PackPointer(text.c_str()));
    }

    // Draws the bar onto m_surface and gives what it drew.
    std::vector<DrawRecord> Draw() {
        m_surface = plat::Surface({kWidth, kHeight}, 0x123456);
        plat::DeviceContext dc(m_surface);
        plat::DrawLog log;
        dc.SetDrawLog(&log);
        m_bar.DrawPanes(dc);
        // The log is destroyed before the device context, which must not keep a pointer to it.
        dc.SetDrawLog(nullptr);
        return log.Records();
    }

    static std::vector<DrawRecord> Only(const std::vector<DrawRecord>& records, DrawKind kind) {
        std::vector<DrawRecord> out;
        for (const DrawRecord& r : records)
            if (r.kind == kind) out.push_back(r);
        return out;
    }
    static std::vector<std::u16string> Texts(const std::vector<DrawRecord>& records) {
        std::vector<std::u16string> out;
        for (const DrawRecord& r : Only(records, DrawKind::DrawText)) out.push_back(r.text);
        return out;
    }
    // Where items start: the bar's right edge less the grip room and the first separator.
    static int32_t ItemsRight() { return kWidth - kHeight + 4 - 2; }

    // Members are destroyed in reverse order, so the bar goes before the parent window it was
    // created in.
    NotifySink m_sink;
    CCustomControlBar m_bar;
    plat::Surface m_surface;
};

TEST_F(BarPaintTest, GripDotsOnlyWhenNotMaximisedAndTheirRoomStaysEmpty) {
    SetText(0, u"Ready");
    SetText(3, u"right");
    auto whiteDots = [](const std::vector<DrawRecord>& records) {
        return std::count_if(records.begin(), records.end(), [](const DrawRecord& r) {
            return r.kind == DrawKind::FillRect && r.color == 0xFFFFFF && r.rect.Width() == 2;
        });
    };
    std::vector<DrawRecord> records = Draw();
    EXPECT_EQ(whiteDots(records), 10);
    // The light square keeps a white edge right and bottom; the shadow covers its top left.
    EXPECT_EQ(m_surface.GetPixel(kWidth - 1, kHeight - 1), 0xFFFFFFu);
    EXPECT_NE(m_surface.GetPixel(kWidth - 2, kHeight - 2), 0xFFFFFFu);

    // A maximised parent: no dots, and nothing else moves into their room.
    plat::Window frame;
    ASSERT_TRUE(frame.Create(plat::Hwnd(), {0, 0, 500, 300}, u"", plat::WS_OVERLAPPEDWINDOW));
    plat::SetParent(m_bar.GetHwnd(), frame.GetHwnd());
    plat::ShowWindow(frame.GetHwnd(), plat::SW_SHOWMAXIMIZED);
    plat::test::Drain();
    ASSERT_TRUE(plat::IsZoomed(frame.GetHwnd()));
    const std::vector<DrawRecord> maximised = Draw();
    EXPECT_EQ(whiteDots(maximised), 0);
    const int32_t gripLeft = kWidth - kHeight + 4;
    for (const DrawRecord& r : maximised) {
        if (r.kind == DrawKind::FillRect && r.rect.left == 0 && r.rect.right == kWidth)
            continue;  // background
        EXPECT_LE(r.rect.right, gripLeft) << int(r.kind) << " reaches into the grip room";
    }
    // The bottom row held white dot pixels before; now it has to match the colour at the top of
    // the room throughout.
    for (int32_t x = gripLeft; x < kWidth; ++x)
        EXPECT_EQ(m_surface.GetPixel(x, kHeight - 1), m_surface.GetPixel(gripLeft, 0));
    // Destroying a window destroys its children too, so the bar returns to the sink before the
    // frame goes.
    plat::SetParent(m_bar.GetHwnd(), m_sink.GetHwnd());
    plat::DestroyWindow(frame.GetHwnd());
}

// When panes 0 and 1 hold the same text, pane 0 alone is drawn, 2 pixels from the left edge, and
// even a filled pane 3 is dropped. The other drawing tests set no text for pane 1, which keeps
// them out of this mode.
TEST_F(BarPaintTest, EqualFirstPanesShowOnlyPaneZeroFromTheLeftWithoutSeparators) {
    SetText(0, u"Ready");
    SetText(1, u"Ready");
    SetText(3, u"hidden");
    const std::vector<DrawRecord> records = Draw();
    EXPECT_EQ(Texts(records), std::vector<std::u16string>{u"Ready"});
    ASSERT_EQ(Only(records, DrawKind::DrawText).size(), 1u);
    EXPECT_EQ(Only(records, DrawKind::DrawText)[0].rect.left, 2);
    EXPECT_TRUE(Only(records, DrawKind::Line).empty());
}

// What pane 2 shows decides the separators: one right of pane 3 (it drew), one left of it, and the
// one left of pane 2 only when pane 2 drew or applied something.
TEST_F(BarPaintTest, APaneThatDrawsNothingTakesNoRoomAndHasNoSeparatorOnItsLeft) {
    struct Case {
        std::u16string pane2;
        size_t separators;
        bool takesRoom;
    };
    // C:E draws nothing and takes no width but still counts as applied, hence the third separator.
    // I:-1 has no image to draw, and a lone bar is just two empty texts, so both act like an empty
    // pane.
    const Case cases[] = {
        {u"", 2, false}, {u"C:E", 3, false}, {u"I:-1", 2, false}, {u"text", 3, true}, {u"|", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pane2.begin(), c.pane2.end()));
        SetText(0, u"Ready");
        SetText(2, c.pane2);
        SetText(3, u"last");
        const std::vector<DrawRecord> records = Draw();
        EXPECT_EQ(Only(records, DrawKind::Line).size(), c.separators);
        const plat::Rect pane2 = m_bar.PaneRects()[2];
        EXPECT_EQ(pane2.Width() > 0, c.takesRoom);
        // Pane 3 stands just left of the grip room.
        EXPECT_EQ(m_bar.PaneRects()[3].right, ItemsRight());
        // The edge includes the 2 pixels of the separator: 378 + 2 = 380, where the grip room
        // begins.
        EXPECT_EQ(m_bar.PaneEdges()[3], ItemsRight() + 2);
    }
}

TEST_F(BarPaintTest, ProgressBarsTakeThePaneColourAndFillByTheirPercentage) {
    struct Case {
        std::u16string pane3;
        plat::ColorRef barColour;
        int32_t percent;
        std::u16string text;
    };
    const Case cases[] = {
        {u"P:40:abc", 0xC8FFC8, 40, u"abc"},
        // A colour after the progress item still colours its bar.
        {u"P:40:abc|C:E", 0xC0C0FF, 40, u"abc"},
        {u"C:W|P:50:", 0x00FFFF, 50, u"50%"},
        // A negative percentage is a full bar.
        {u"P:-3:done", 0xC8FFC8, 100, u"done"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pane3.begin(), c.pane3.end()));
        SetText(0, u"Ready");
        SetText(3, c.pane3);
        const std::vector<DrawRecord> records = Draw();
        const std::vector<DrawRecord> frames = Only(records, DrawKind::FrameRect);
        ASSERT_EQ(frames.size(), 1u);
        plat::Rect inside = frames[0].rect;
        inside.Inflate(-1, -1);
        // The bar may be a plain fill or the opaque background of a text output, so either colour
        // field counts. It has to be narrower than the inside, which keeps a fill of the whole
        // inside from matching; at 100 percent the limit is one pixel wider, as the full bar is as
        // wide as the inside.
        const auto bar = std::find_if(records.begin(), records.end(), [&](const DrawRecord& r) {
            return (r.kind == DrawKind::FillRect || r.kind == DrawKind::ExtTextOut) &&
                   r.rect.left == inside.left && r.rect.top == inside.top &&
                   r.rect.Width() < inside.Width() + (c.percent == 100 ? 1 : 0) &&
                   (r.color == c.barColour || r.bkColor == c.barColour);
        });
        ASSERT_NE(bar, records.end());
        // Integer division cuts the width down: an inside of 98 pixels at 40 percent would give
        // 3920 / 100 = 39.
        EXPECT_EQ(bar->rect.right - inside.left, inside.Width() * c.percent / 100);
        // The text of pane 3 is drawn before the Ready of pane 0, so it stands first in the log.
        EXPECT_EQ(Texts(records).front(), c.text);
    }
}

TEST_F(BarPaintTest, DoubleClickNotifiesThePaneUnderItAndNothingOutside) {
    SetText(0, u"Ready");
    SetText(2, u"two");
    SetText(3, u"three");
    Draw();
    const plat::Rect pane2 = m_bar.PaneRects()[2];
    ASSERT_GT(pane2.Width(), 0);
    // Pane rectangles are in the bar's own coordinates, so left + 1 can go into the message as it
    // is. The number of the pane comes back in wParam.
    plat::SendMessage(m_bar.GetHwnd(), plat::WM_LBUTTONDBLCLK, 0, plat::MakeLParam(pane2.left + 1, 5));
    ASSERT_EQ(m_sink.received.size(), 1u);
    EXPECT_EQ(m_sink.received[0].wParam, 2u);
    EXPECT_EQ(m_sink.received[0].code, plat::NM_DBLCLK);
    // The grip room and a separator belong to no pane.
    plat::SendMessage(m_bar.GetHwnd(), plat::WM_LBUTTONDBLCLK, 0, plat::MakeLParam(kWidth - 3, 5));
    plat::SendMessage(m_bar.GetHwnd(), plat::WM_LBUTTONDBLCLK, 0, plat::MakeLParam(pane2.left - 1, 5));
    EXPECT_EQ(m_sink.received.size(), 1u);
}

// The text is 3004 units long, so reading it through a short fixed buffer would lose the end. An
// id the bar doesn't have gives an empty text.
TEST_F(BarPaintTest, LongPaneTextsAreReadWhole) {
    const std::u16string text(3000, u'x');
    SetText(2, text + u"|end");
    EXPECT_EQ(m_bar.GetPaneTextById(2), text + u"|end");
    EXPECT_EQ(m_bar.GetPaneTextById(7), u"");
}

}  // namespace
}  // namespace vuna
