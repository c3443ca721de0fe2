#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DockTestSupport.h"
#include "app/frame/docking/DockMessages.h"
#include "app/frame/docking/SimpleTabControl.h"
#include "platform/windows/Focus.h"
#include "platform/core/Keys.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"

namespace vuna::test {
namespace {

class SimpleTabControlTest : public DockWindowTest {
protected:
    // A strip over the whole host.
    void Make(SimpleTabControl& strip, plat::Rect rect = {0, 0, kHostSize.cx, kHostSize.cy}) {
        ASSERT_TRUE(strip.Create(host.GetHwnd(), rect));
    }
    // Tabs "t0", "t1", ... appended, each with a pane of its own.
    std::vector<plat::Hwnd> Fill(SimpleTabControl& strip, int32_t count, bool closable = false) {
        std::vector<plat::Hwnd> windows;
        for (int32_t i = 0; i < count; ++i) {
            windows.push_back(NewPane(host.GetHwnd()));
            strip.InsertTab(u"t" + std::u16string(1, char16_t(u'0' + i)), windows.back(), {}, -1, closable);
        }
        return windows;
    }
    static std::u16string Captions(const SimpleTabControl& strip) {
        std::u16string out;
        for (const TabItem& tab : strip.GetTabs()) out += (out.empty() ? u"" : u",") + tab.text;
        return out;
    }
    static plat::Point Centre(const plat::Rect& r) {
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    static void Click(SimpleTabControl& strip, plat::Point p) {
        plat::SendMessage(strip.GetHwnd(), plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::PackPoint(p));
        plat::SendMessage(strip.GetHwnd(), plat::WM_LBUTTONUP, 0, plat::PackPoint(p));
    }
    // Only the active tab's window is shown.
    static void ExpectOnlyActiveShown(const SimpleTabControl& strip) {
        for (int32_t i = 0; i < strip.GetTabCount(); ++i) {
            EXPECT_EQ(plat::IsWindowVisible(strip.GetTabs()[size_t(i)].window), i == strip.GetActiveIndex())
                << "tab " << i;
        }
    }
};

TEST_F(SimpleTabControlTest, InsertPlacesSelectsAndAdoptsTheWindow) {
    SimpleTabControl strip;
    Make(strip);
    struct Step {
        int32_t position;
        const char16_t* text;
        std::u16string captions;
        int32_t active;
    };
    const Step steps[] = {
        {-1, u"a", u"a", 0},
        {-1, u"b", u"a,b", 1},
        {0, u"c", u"c,a,b", 0},
        {2, u"d", u"c,a,d,b", 2},
        {4, u"e", u"c,a,d,b,e", 4},
        // Past the end appends.
        {99, u"f", u"c,a,d,b,e,f", 5},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "position " << s.position);
        const plat::Hwnd window = NewPane(host.GetHwnd());
        // The count minus one, wherever the tab went.
        const int32_t last = strip.InsertTab(s.text, window, {}, s.position, true);
        EXPECT_EQ(last, strip.GetTabCount() - 1);
        EXPECT_EQ(Captions(strip), s.captions);
        EXPECT_EQ(strip.GetActiveIndex(), s.active);
        EXPECT_EQ(strip.GetActiveWindow(), window);
        EXPECT_EQ(plat::GetParent(window), strip.GetHwnd());
        EXPECT_EQ(plat::GetFocus(), window);
        ExpectOnlyActiveShown(strip);
    }
    // AddTab takes one image, or none for -1.
    strip.AddTab(u"g", NewPane(host.GetHwnd()), 3, -1, false);
    strip.AddTab(u"h", NewPane(host.GetHwnd()), -1, -1, false);
    EXPECT_EQ(strip.GetTabs()[6].images, std::vector<int32_t>{3});
    EXPECT_TRUE(strip.GetTabs()[7].images.empty());
}

TEST_F(SimpleTabControlTest, RemoveSelectsTheNeighbourAndDestroysOrDetaches) {
    SimpleTabControl strip;
    Make(strip);
    const std::vector<plat::Hwnd> w = Fill(strip, 4);
    EXPECT_FALSE(strip.RemoveTab(4, false));
    EXPECT_FALSE(strip.RemoveTab(-1, false));
    EXPECT_EQ(strip.GetTabCount(), 4);

    // The active last tab: the new last one becomes active.
    ASSERT_EQ(strip.GetActiveIndex(), 3);
    ASSERT_TRUE(strip.RemoveTab(3, true));
    EXPECT_FALSE(plat::IsWindow(w[3]));
    EXPECT_EQ(strip.GetActiveIndex(), 2);
    ExpectOnlyActiveShown(strip);

    // A tab in the middle: the one now at its index.
    strip.SelectTab(0);
    ASSERT_TRUE(strip.RemoveTab(1, false));
    EXPECT_TRUE(plat::IsWindow(w[1]));
    EXPECT_FALSE(plat::GetParent(w[1]));
    EXPECT_FALSE(plat::IsWindowVisible(w[1]));
    EXPECT_EQ(Captions(strip), u"t0,t2");
    EXPECT_EQ(strip.GetActiveIndex(), 1);
    EXPECT_EQ(strip.GetActiveWindow(), w[2]);
    ExpectOnlyActiveShown(strip);

    ASSERT_TRUE(strip.RemoveTab(0, false));
    ASSERT_TRUE(strip.RemoveTab(0, false));
    EXPECT_EQ(strip.GetActiveIndex(), -1);
    EXPECT_FALSE(strip.GetActiveWindow());
    EXPECT_EQ(strip.HitTest({5, 5}), -1);

    // A strip that goes with tabs in it leaves their windows alive, hidden and detached.
    {
        SimpleTabControl gone;
        Make(gone);
        gone.InsertTab(u"kept", w[0], {}, -1, true);
    }
    EXPECT_TRUE(plat::IsWindow(w[0]));
    EXPECT_FALSE(plat::GetParent(w[0]));
    EXPECT_FALSE(plat::IsWindowVisible(w[0]));

    // A detached window can be adopted again.
    strip.InsertTab(u"again", w[1], {}, -1, false);
    EXPECT_EQ(plat::GetParent(w[1]), strip.GetHwnd());
    EXPECT_TRUE(plat::IsWindowVisible(w[1]));
}

TEST_F(SimpleTabControlTest, SelectShowsOneWindowAndOutOfRangeSelectsNone) {
    SimpleTabControl strip;
    Make(strip);
    const std::vector<plat::Hwnd> w = Fill(strip, 3);
    for (const int32_t index : {0, 2, 1, 1}) {
        strip.SelectTab(index);
        EXPECT_EQ(strip.GetActiveIndex(), index);
        EXPECT_EQ(plat::GetFocus(), w[size_t(index)]);
        ExpectOnlyActiveShown(strip);
    }
    for (const int32_t index : {3, -2, -1}) {
        strip.SelectTab(index);
        EXPECT_EQ(strip.GetActiveIndex(), -1);
        ExpectOnlyActiveShown(strip);
    }
    strip.SelectTab(2);
    strip.HideActive();
    EXPECT_EQ(strip.GetActiveIndex(), -1);
    EXPECT_FALSE(plat::IsWindowVisible(w[2]));
}

TEST_F(SimpleTabControlTest, FindTabMatchesTheWindowOrAnAncestor) {
    SimpleTabControl strip;
    Make(strip);
    const std::vector<plat::Hwnd> w = Fill(strip, 2);
    // The log view sits inside its per-file window, the tab's window.
    Recorder view;
    ASSERT_TRUE(view.Create(w[1], {0, 0, 5, 5}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
    const plat::Hwnd stranger = NewPane(host.GetHwnd());
    struct Case {
        plat::Hwnd window;
        int32_t tab;
        bool held;
    };
    const Case cases[] = {
        {w[0], 0, true},
        {w[1], 1, true},
        {view.GetHwnd(), 1, false},
        {stranger, -1, false},
        {strip.GetHwnd(), -1, false},
        {{}, -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(strip.FindTab(c.window), c.tab);
        EXPECT_EQ(strip.HoldsWindow(c.window), c.held);
    }
}

TEST_F(SimpleTabControlTest, HitTestFollowsTheTabRectanglesTopAndBottom) {
    for (const bool bottom : {false, true}) {
        SCOPED_TRACE(bottom ? "tabs at bottom" : "tabs at top");
        SimpleTabControl strip(bottom);
        Make(strip);
        Fill(strip, 3, true);
        const int32_t h = Manager().GetRowHeight();
        ASSERT_GT(h, 0);
        const plat::Rect bar = strip.GetBarRect();
        EXPECT_EQ(bar.Height(), h);
        EXPECT_EQ(bottom ? bar.bottom : bar.top, bottom ? kHostSize.cy : 0);
        int32_t x = 0;
        for (int32_t i = 0; i < 3; ++i) {
            const plat::Rect r = strip.GetTabs()[size_t(i)].rect;
            // Tabs are laid out edge to edge from the left, as high as the bar.
            EXPECT_EQ(r.left, x);
            EXPECT_EQ(r.top, bar.top);
            EXPECT_EQ(r.bottom, bar.bottom);
            x = r.right;
            EXPECT_EQ(strip.HitTest(Centre(r)), i);
            EXPECT_EQ(strip.HitTest({r.left, r.top}), i);
            EXPECT_EQ(strip.HitTest({r.right - 1, r.bottom - 1}), i);
            // The close square is the right end of the tab, as wide as the tab is high.
            EXPECT_TRUE(strip.HitTestClose({r.right - 1, r.top + 1}, i));
            EXPECT_TRUE(strip.HitTestClose({r.right - h, r.top + 1}, i));
            EXPECT_FALSE(strip.HitTestClose({r.right - h - 1, r.top + 1}, i));
        }
        EXPECT_EQ(strip.HitTest({x, bar.top + 1}), -1);
        EXPECT_EQ(strip.HitTest({5, bottom ? bar.top - 1 : bar.bottom}), -1);
        EXPECT_FALSE(strip.HitTestClose({5, 5}, 7));
    }
}

TEST_F(SimpleTabControlTest, AClickSelectsTheTabUnderThePointer) {
    SimpleTabControl strip;
    Make(strip);
    const std::vector<plat::Hwnd> w = Fill(strip, 3);
    Click(strip, Centre(strip.GetTabs()[1].rect));
    EXPECT_EQ(strip.GetActiveIndex(), 1);
    EXPECT_EQ(plat::GetFocus(), w[1]);
    ExpectOnlyActiveShown(strip);
    // Beside the tabs nothing changes.
    Click(strip, {strip.GetTabs()[2].rect.right + 5, 3});
    EXPECT_EQ(strip.GetActiveIndex(), 1);
    Click(strip, Centre(strip.GetTabs()[0].rect));
    EXPECT_EQ(strip.GetActiveIndex(), 0);
    ExpectOnlyActiveShown(strip);
}

TEST_F(SimpleTabControlTest, TheActiveWindowFillsTheClientAreaBesideTheBar) {
    for (const bool bottom : {false, true}) {
        SCOPED_TRACE(bottom ? "tabs at bottom" : "tabs at top");
        SimpleTabControl strip(bottom);
        Make(strip, {0, 0, 300, 180});
        const std::vector<plat::Hwnd> w = Fill(strip, 2);
        const int32_t h = Manager().GetRowHeight();
        const plat::Rect expected = bottom ? plat::Rect{0, 0, 300, 180 - h} : plat::Rect{0, h, 300, 180};
        EXPECT_EQ(PlaceOf(w[1]), expected);
        EXPECT_EQ(strip.GetWindowArea(), expected);
        // A size moves the bar and the window with it; a tab selected later is placed too.
        plat::MoveWindow(strip.GetHwnd(), 0, 0, 250, 120, true);
        const plat::Rect resized = bottom ? plat::Rect{0, 0, 250, 120 - h} : plat::Rect{0, h, 250, 120};
        EXPECT_EQ(PlaceOf(w[1]), resized);
        strip.SelectTab(0);
        EXPECT_EQ(PlaceOf(w[0]), resized);
        // Without the tab bar the window takes everything.
        strip.ShowTabs(false);
        EXPECT_EQ(PlaceOf(w[0]), (plat::Rect{0, 0, 250, 120}));
        strip.ShowTabs(true);
        EXPECT_EQ(PlaceOf(w[0]), resized);
    }
}

TEST_F(SimpleTabControlTest, ASingleRowScrollsOnlyWhenItDoesNotFit) {
    SimpleTabControl strip;
    Make(strip, {0, 0, 300, 100});
    Fill(strip, 2);
    const int32_t width = strip.GetTabs()[1].rect.right;
    ASSERT_LT(width, 300);
    // Exactly as wide as the tabs: no buttons.
    plat::MoveWindow(strip.GetHwnd(), 0, 0, width, 100, true);
    EXPECT_TRUE(strip.GetScrollArea().IsEmpty());
    EXPECT_TRUE(strip.GetScrollButtons().empty());
    EXPECT_EQ(strip.GetScrollOffset(), 0);
    EXPECT_EQ(strip.GetMaxScrollOffset(), 0);
    // One pixel less: two buttons at the right end and a scroll range.
    plat::MoveWindow(strip.GetHwnd(), 0, 0, width - 1, 100, true);
    ASSERT_EQ(strip.GetScrollButtons().size(), 2u);
    EXPECT_EQ(strip.GetScrollButtons()[0].id, SimpleTabControl::kScrollLeftButton);
    EXPECT_EQ(strip.GetScrollButtons()[1].id, SimpleTabControl::kScrollRightButton);
    EXPECT_EQ(strip.GetScrollArea().right, width - 1);
    EXPECT_GT(strip.GetMaxScrollOffset(), 0);
    // The active last tab is scrolled into view, left of the buttons.
    EXPECT_EQ(strip.GetActiveIndex(), 1);
    EXPECT_LE(strip.GetScrolledRect(1).right, strip.GetScrollArea().left);
}

TEST_F(SimpleTabControlTest, TheViewsMessagesSetCaptionsAndImages) {
    SimpleTabControl strip;
    Make(strip);
    const std::vector<plat::Hwnd> w = Fill(strip, 2);
    // The view sends from inside the tab's window.
    Recorder view;
    ASSERT_TRUE(view.Create(w[0], {0, 0, 5, 5}, u"", plat::WS_CHILD | plat::WS_VISIBLE));
    const plat::LParam from = view.GetHwnd().ToLParam();
    const auto setText = [&](const char16_t* text, plat::LParam who) {
        return plat::SendMessage(strip.GetHwnd(), TabSetTextMessageId(),
                                 plat::PackPointer<plat::WParam>(text), who);
    };
    const int32_t oldRight = strip.GetTabs()[0].rect.right;
    EXPECT_EQ(setText(u"a much longer caption.log", from), 0);
    EXPECT_EQ(strip.GetTabs()[0].text, u"a much longer caption.log");
    // The layout follows the new width.
    EXPECT_GT(strip.GetTabs()[0].rect.right, oldRight);
    EXPECT_EQ(strip.GetTabs()[1].rect.left, strip.GetTabs()[0].rect.right);
    // No text, or a window no tab holds: nothing changes.
    setText(nullptr, from);
    setText(u"other", NewPane(host.GetHwnd()).ToLParam());
    EXPECT_EQ(Captions(strip), u"a much longer caption.log,t1");

    const auto setImage = [&](int32_t image, int32_t slot) {
        const auto packed =
            plat::WParam((uint32_t(uint16_t(int16_t(slot))) << 16) | uint16_t(int16_t(image)));
        plat::SendMessage(strip.GetHwnd(), TabSetImageMessageId(), packed, from);
        return strip.GetTabs()[0].images;
    };
    using Images = std::vector<int32_t>;
    struct Case {
        int32_t image;
        int32_t slot;
        Images images;
    };
    const Case cases[] = {
        // Slot 0 of a tab without images appends.
        {5, 0, {5}},
        {6, 0, {6}},
        {7, 1, {6, 7}},
        // A slot beyond the end appends, it does not leave gaps.
        {8, 5, {6, 7, 8}},
        {9, 1, {6, 9, 8}},
        // A negative image removes the last image while there are more images than the slot.
        {-1, 2, {6, 9}},
        {-1, 2, {6, 9}},
        {-1, 0, {6}},
        {-1, 1, {6}},
        {-1, 0, {}},
        {-1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "image " << c.image << " slot " << c.slot);
        EXPECT_EQ(setImage(c.image, c.slot), c.images);
    }
    // The view's own sequence: append at slot 0, then the same image again changes nothing.
    setImage(4, 0);
    setImage(4, 0);
    EXPECT_EQ(strip.GetTabs()[0].images, Images{4});

    // The count answers only for the tab's own window.
    setImage(3, 1);
    EXPECT_EQ(plat::SendMessage(strip.GetHwnd(), TabGetImageCountMessageId(), 0, w[0].ToLParam()), 2);
    EXPECT_EQ(plat::SendMessage(strip.GetHwnd(), TabGetImageCountMessageId(), 0, from), 0);
    EXPECT_EQ(plat::SendMessage(strip.GetHwnd(), TabGetImageCountMessageId(), 0, w[1].ToLParam()), 0);
    // Images widen the tab.
    EXPECT_GT(strip.GetTabs()[0].rect.Width(), 0);
}

TEST_F(SimpleTabControlTest, PaintsTheBarAndTheActiveTabInTheThemeColours) {
    SimpleTabControl strip;
    Make(strip, {0, 0, 300, 120});
    plat::test::Drain();
    ThemeColors& theme = Manager().GetThemeColors();
    const int32_t h = Manager().GetRowHeight();
    // Without tabs only the bar background and its frame.
    EXPECT_EQ(Pixel(strip.GetHwnd(), 150, h / 2), theme[ThemeColors::tabStripBack].GetColor());
    EXPECT_EQ(Pixel(strip.GetHwnd(), 150, 0), theme[ThemeColors::frameLine].GetColor());

    Fill(strip, 2);
    strip.SelectTab(0);
    plat::test::Drain();
    const plat::Rect active = strip.GetTabs()[0].rect;
    const plat::Rect other = strip.GetTabs()[1].rect;
    // Just inside the tab frames, away from the text.
    EXPECT_EQ(Pixel(strip.GetHwnd(), active.left + 2, active.top + 2),
              theme[ThemeColors::tabActiveBack].GetColor());
    EXPECT_EQ(Pixel(strip.GetHwnd(), other.left + 2, other.top + 2),
              theme[ThemeColors::tabStripBack].GetColor());
    EXPECT_EQ(Pixel(strip.GetHwnd(), other.left, other.top + 2), theme[ThemeColors::frameLine].GetColor());
}

TEST_F(SimpleTabControlTest, SeveralRowsWrapAtTheClientWidth) {
    Manager().SetTabOption(true);
    for (const bool bottom : {false, true}) {
        SCOPED_TRACE(bottom ? "tabs at bottom" : "tabs at top");
        SimpleTabControl strip(bottom);
        Make(strip, {0, 0, 100, 150});
        Fill(strip, 8);
        const int32_t h = Manager().GetRowHeight();
        const int32_t margin = strip.GetMargin();
        ASSERT_GT(strip.GetRows(), 1);
        EXPECT_TRUE(strip.GetScrollArea().IsEmpty());
        EXPECT_EQ(strip.GetBarRect().Height(), strip.GetRows() * h);
        EXPECT_EQ(bottom ? strip.GetBarRect().bottom : strip.GetBarRect().top, bottom ? 150 : 0);
        int32_t row = 0;
        for (int32_t i = 0; i < strip.GetTabCount(); ++i) {
            const plat::Rect r = strip.GetTabs()[size_t(i)].rect;
            const int32_t rowOfTab = (r.top - strip.GetBarRect().top) / h;
            // A tab starts a new row only when it would pass the right edge; later rows start at the
            // margin.
            if (rowOfTab != row) {
                EXPECT_EQ(rowOfTab, row + 1);
                EXPECT_EQ(r.left, margin);
                EXPECT_GT(strip.GetTabs()[size_t(i - 1)].rect.right + r.Width(), 100);
                row = rowOfTab;
            } else if (i > 0) {
                EXPECT_EQ(r.left, strip.GetTabs()[size_t(i - 1)].rect.right);
            }
            EXPECT_EQ(r.Height(), h);
        }
        EXPECT_EQ(row + 1, strip.GetRows());
        // The window stays clear of all rows.
        EXPECT_EQ(PlaceOf(strip.GetActiveWindow()), strip.GetWindowArea());
        EXPECT_EQ(strip.GetWindowArea().Height(), 150 - strip.GetRows() * h);
    }
}

TEST_F(SimpleTabControlTest, MoveAndSwapKeepWindowsWithTheirTabs) {
    SimpleTabControl strip;
    Make(strip, {0, 0, 320, 100});
    const std::vector<plat::Hwnd> w = Fill(strip, 4);
    struct Case {
        int32_t from, to;
        std::u16string captions;
        int32_t active;
    };
    const Case cases[] = {
        {0, 2, u"t1,t2,t0,t3", 2},  {3, -1, u"t1,t2,t0,t3", 2}, {3, 0, u"t3,t1,t2,t0", 0},
        {1, 99, u"t3,t2,t0,t1", 3}, {7, 0, u"t3,t2,t0,t1", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        strip.MoveTab(c.from, c.to);
        EXPECT_EQ(Captions(strip), c.captions);
        EXPECT_EQ(strip.GetActiveIndex(), c.active);
        ExpectOnlyActiveShown(strip);
        for (const TabItem& tab : strip.GetTabs()) {
            EXPECT_EQ(tab.window, w[size_t(tab.text[1] - u'0')]);
        }
    }

    SimpleTabControl other;
    Make(other, {0, 100, 320, 200});
    const plat::Hwnd x = NewPane(host.GetHwnd());
    const plat::Hwnd y = NewPane(host.GetHwnd());
    other.InsertTab(u"x", x, {5}, -1, false);
    other.InsertTab(u"y", y, {}, -1, true);
    other.SelectTab(0);
    strip.SelectTab(1);
    // Out of range: nothing.
    strip.SwapTab(-1, &other, 0);
    strip.SwapTab(0, &other, 2);
    strip.SwapTab(0, nullptr, 0);
    EXPECT_EQ(Captions(strip), u"t3,t2,t0,t1");
    // The active tab of this strip for the active tab of the other.
    strip.SwapTab(1, &other, 0);
    EXPECT_EQ(Captions(strip), u"t3,x,t0,t1");
    EXPECT_EQ(Captions(other), u"t2,y");
    EXPECT_EQ(strip.GetTabs()[1].images, std::vector<int32_t>{5});
    EXPECT_EQ(plat::GetParent(x), strip.GetHwnd());
    EXPECT_EQ(plat::GetParent(w[2]), other.GetHwnd());
    EXPECT_TRUE(plat::IsWindowVisible(x));
    EXPECT_TRUE(plat::IsWindowVisible(w[2]));
    // An index past the end means the last tab; an inactive tab's window stays hidden.
    strip.SwapTab(9, &other, 1);
    EXPECT_EQ(Captions(strip), u"t3,x,t0,y");
    EXPECT_EQ(plat::GetParent(y), strip.GetHwnd());
    EXPECT_FALSE(plat::IsWindowVisible(y));
    EXPECT_EQ(plat::GetParent(w[1]), other.GetHwnd());
    EXPECT_FALSE(plat::IsWindowVisible(w[1]));
    ExpectOnlyActiveShown(strip);
    ExpectOnlyActiveShown(other);
}

TEST_F(SimpleTabControlTest, ATabWhoseWindowDiedIsDroppedAtTheNextLayout) {
    SimpleTabControl strip;
    Make(strip);
    const std::vector<plat::Hwnd> w = Fill(strip, 3);
    strip.SelectTab(1);
    const size_t orders = host.Count(DockUpdateOrderMessageId());
    // A macro closes the active view behind the strip's back; its slot may be taken again.
    plat::DestroyWindow(w[1]);
    const plat::Hwnd newcomer = NewPane(host.GetHwnd());
    EXPECT_TRUE(plat::IsWindow(newcomer));
    plat::MoveWindow(strip.GetHwnd(), 0, 0, 310, 190, true);
    EXPECT_EQ(Captions(strip), u"t0,t2");
    EXPECT_EQ(strip.GetActiveWindow(), w[2]);
    EXPECT_TRUE(plat::IsWindowVisible(w[2]));
    EXPECT_EQ(PlaceOf(w[2]), strip.GetWindowArea());
    EXPECT_EQ(strip.FindTab(newcomer), -1);
    EXPECT_EQ(host.Count(DockUpdateOrderMessageId()), orders + 1);

    // A strip of no size lays out to nothing.
    plat::MoveWindow(strip.GetHwnd(), 0, 0, 0, 0, true);
    EXPECT_TRUE(strip.GetScrollArea().IsEmpty());
    EXPECT_EQ(strip.GetMaxScrollOffset(), 0);
    EXPECT_EQ(strip.GetWindowArea().Height(), 0);
    plat::test::Drain();
}

}  // namespace
}  // namespace vuna::test
