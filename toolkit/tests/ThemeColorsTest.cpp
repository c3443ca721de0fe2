/*
 * Checks the colour arithmetic, the scheme computed from it for light and dark mode, and the
 * answers a host window gives when its child controls ask for their colours. Scheme tests feed
 * chosen system colours through a global map and a lookup function handed to the computation, so
 * expected values do not depend on the machine. The manager's scheme is computed once and then
 * kept, so a test that needs a mode sets it before asking for the scheme. The last group creates
 * real controls under a colouring host and looks at both the answers and the painted pixels.
 */
#include <map>
#include <memory>

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include "ToolkitTestSupport.h"

#include "platform/controls/ControlColor.h"
#include "platform/controls/EditControl.h"
#include "platform/core/Messages.h"
#include "platform/QtBridge.h"
#include "platform/controls/StaticControl.h"
#include "platform/core/Styles.h"
#include "platform/core/SysColor.h"
#include "platform/windows/Window.h"
#include "toolkit/ColorShading.h"
#include "toolkit/CtlColored.h"
#include "toolkit/ThemeColors.h"

namespace vuna::test {
namespace {

using plat::ColorRef;
using E = ThemeColors::Entry;

// System colours a test sets; the others are the layer's.
std::map<int32_t, ColorRef> g_sys;

// Passed to the computation in place of the system lookup. Indexes missing from g_sys fall
// through, so a test lists just the colours it cares about.
ColorRef TestSys(int32_t index) {
    const auto it = g_sys.find(index);
    return it == g_sys.end() ? plat::GetSysColor(index) : it->second;
}

class ThemeColorsTest : public AppearanceTest {
protected:
    void TearDown() override {
        // The map is global, so a colour left here would leak into the next test's computation.
        g_sys.clear();
        AppearanceTest::TearDown();
    }
    // Reads g_sys during the call; fill the map first, as later changes do not reach the returned
    // object.
    static std::unique_ptr<ThemeColors> Computed(bool dark) {
        auto colors = std::make_unique<ThemeColors>();
        colors->Compute(dark, TestSys);
        return colors;
    }
};

// Shading moves each channel towards black for bright colours and towards white for dark ones;
// lightening goes towards white regardless. For 0xF0F0F0 at 5 percent, 240 - 12 = 228 (0xE4) when
// shaded, and 240 + 0.75 rounds to 241 (0xF1) when lightened.
TEST(ColorShading, ShadeAndLightenRoundPerChannel) {
    struct Case {
        ColorRef in;
        int32_t percent;
        ColorRef shaded;
        ColorRef lightened;
    };
    // The limit is tested from both sides. 0x323232 sums to 150 and goes up: 50 + 20.5 rounds to
    // 71 (0x47). 0x333233 sums to 152 and goes down: 51 - 5.1 rounds to 46 (0x2E) and 50 - 5 is 45
    // (0x2D).
    const Case cases[] = {
        {0xFFFFFF, 20, 0xCCCCCC, 0xFFFFFF},
        {0x000000, 50, 0x808080, 0x808080},
        // R + G + B of exactly 150 lightens.
        {0x323232, 10, 0x474747, 0x474747},
        {0x333233, 10, 0x2E2D2E, 0x474747},
        {0x202020, 20, 0x4D4D4D, 0x4D4D4D},
        {0x0000FF, 100, 0x000000, 0xFFFFFF},
        {0xF0F0F0, 5, 0xE4E4E4, 0xF1F1F1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShadeColor(c.in, c.percent), c.shaded) << std::hex << c.in;
        EXPECT_EQ(LightenColor(c.in, c.percent), c.lightened) << std::hex << c.in;
    }
}

// These values matter after a computation too, because an entry that a mode does not set falls
// back to them.
TEST_F(ThemeColorsTest, ConstructionValuesHoldBeforeTheFirstComputation) {
    const ThemeColors colors;
    for (const size_t i : {4, 5, 10, 11, 12, 13, 14, 23}) EXPECT_EQ(colors[i].GetColor(), 0x404040u) << i;
    EXPECT_EQ(colors[9].GetColor(), 0xFFFFFFu);
    EXPECT_EQ(colors[39].GetColor(), 0x0000FFu);
    EXPECT_EQ(colors[40].GetColor(), 0xFF0000u);
    EXPECT_EQ(colors[41].GetColor(), 0x00FF00u);
    EXPECT_EQ(colors[42].GetColor(), 0x50C83Cu);
    EXPECT_EQ(colors[44].GetColor(), 0xFFFFFFu);
    EXPECT_EQ(colors[45].GetColor(), 0x00FF00u);
    for (const size_t i : {0, 1, 15, 22, 30, 38, 47}) EXPECT_EQ(colors[i].GetColor(), 0u) << i;
    EXPECT_STREQ(ThemeColors::Name(E::ctlScrollBack), "ctlScrollBack");
    EXPECT_STREQ(ThemeColors::Name(47), "spare47");
}

TEST_F(ThemeColorsTest, LightModeTakesTheSystemColours) {
    // The menu colour has three different channels, so a swap of red and blue would show in the
    // entries derived from it.
    g_sys = {{plat::COLOR_MENU, 0xE1E2E3},     {plat::COLOR_HIGHLIGHTTEXT, 0x010203},
             {plat::COLOR_WINDOW, 0xFAFBFC},   {plat::COLOR_HIGHLIGHT, 0x804020},
             {plat::COLOR_GRAYTEXT, 0x6D6D6D}, {plat::COLOR_SCROLLBAR, 0xC8C8C8}};
    const auto owned = Computed(false);
    const ThemeColors& c = *owned;
    EXPECT_EQ(c[E::menuBack].GetColor(), 0xE1E2E3u);
    EXPECT_EQ(c[E::menuGrayedBack].GetColor(), 0xE1E2E3u);
    EXPECT_EQ(c[E::menuSelectedText].GetColor(), 0x010203u);
    EXPECT_EQ(c[E::windowBack].GetColor(), 0xFAFBFCu);
    EXPECT_EQ(c[E::barBack].GetColor(), 0xFAFBFCu);
    EXPECT_EQ(c[E::menuSelectedGrayedBack].GetColor(), 0x804020u);
    EXPECT_EQ(c[E::highlight].GetColor(), 0x804020u);
    // Expected shades are built with ShadeColor itself, so its arithmetic is pinned by the
    // ColorShading test and this one pins the source colour and the percentage. Here 225, 226 and
    // 227 lose 5 percent and become 0xD6D7D8.
    EXPECT_EQ(c[E::menuGutter].GetColor(), ShadeColor(0xE1E2E3, 5));
    EXPECT_EQ(c[E::menuSeparator].GetColor(), ShadeColor(0xE1E2E3, 20));
    EXPECT_EQ(c[E::tabActiveBack].GetColor(), ShadeColor(0xE1E2E3, 6));
    EXPECT_EQ(c[E::paneSeparator].GetColor(), 0xC8C8C8u);
    EXPECT_EQ(c[E::scrollThumb].GetColor(), 0x808080u);
    EXPECT_EQ(c[E::panelBack].GetColor(), 0xF0F0F0u);
    // Entries without a light value keep their construction value.
    EXPECT_EQ(c[E::ctlScrollBack].GetColor(), 0u);
    EXPECT_EQ(c[E::borderSoftGreen].GetColor(), 0x50C83Cu);
    // The last block.
    EXPECT_EQ(c[E::barBackShade].GetColor(), ShadeColor(0xFAFBFC, 20));
    EXPECT_EQ(c[E::accent].GetColor(), 0xA45C5Cu);
    EXPECT_EQ(c[E::disabledText].GetColor(), 0x373738u);
    EXPECT_EQ(c[E::panelFocusedBack].GetColor(), ShadeColor(0xF0F0F0, 10));

    // The same set computed again for the other mode holds nothing of the first.
    ThemeColors again;
    // Dark comes first so that a value set only there would be caught: ctlScrollBack turns
    // 0xFF0000 in dark mode and has to be 0 again after the light computation.
    again.Compute(true, TestSys);
    again.Compute(false, TestSys);
    for (size_t i = 0; i < ThemeColors::kCount; ++i) EXPECT_EQ(again[i].GetColor(), c[i].GetColor()) << i;

    // With the layer's own colours.
    g_sys.clear();
    // With the map empty TestSys passes every index on to the layer, so the entries must equal
    // what GetSysColor returns.
    const auto real = Computed(false);
    EXPECT_EQ((*real)[0].GetColor(), plat::GetSysColor(plat::COLOR_MENU));
    EXPECT_EQ((*real)[6].GetColor(), plat::GetSysColor(plat::COLOR_HIGHLIGHTTEXT));
    EXPECT_EQ((*real)[37].GetColor(), plat::GetSysColor(plat::COLOR_WINDOW));
    EXPECT_EQ(GetThemedSysColor(plat::COLOR_MENU), plat::GetSysColor(plat::COLOR_MENU));
}

// The line is white on a dark strip and black on a bright one, with the same limit as shading: a
// channel sum of 150 (0x323232) still counts as dark, 152 (0x333233) as bright.
TEST_F(ThemeColorsTest, FrameLineContrastsWithTheTabStrip) {
    struct Case {
        ColorRef menu;
        ColorRef frame;
    };
    const Case cases[] = {{0x202020, 0xFFFFFF}, {0xF0F0F0, 0}, {0x323232, 0xFFFFFF}, {0x333233, 0}};
    for (const Case& k : cases) {
        g_sys = {{plat::COLOR_MENU, k.menu}};
        EXPECT_EQ((*Computed(false))[E::frameLine].GetColor(), k.frame) << std::hex << k.menu;
    }
}

TEST_F(ThemeColorsTest, DarkModeUsesFixedValuesAndFinishedEntries) {
    // COLOR_MENU and COLOR_WINDOW are left unset on purpose-neutral ground: the dark expectations
    // below for the menu and strip entries are fixed numbers that do not come from this map.
    g_sys = {{plat::COLOR_GRAYTEXT, 0x6D6D6D},
             {plat::COLOR_HIGHLIGHTTEXT, 0xFFFFFF},
             {plat::COLOR_HIGHLIGHT, 0x996633}};
    const auto owned = Computed(true);
    const ThemeColors& c = *owned;
    // Entry 16 comes from the finished entry 18, which is entry 9's dark value.
    EXPECT_EQ(c[E::tabStripBack].GetColor(), 0x202020u);
    EXPECT_EQ(c[E::tabActiveBack].GetColor(), 0x4D4D4Du);
    EXPECT_EQ(c[E::disabledText].GetColor(), 0xB6B6B6u);
    // 0x202020 sums to 96, so shading lightens it: 3 percent gives 32 + 6.69, rounded to 39
    // (0x27). At 40 percent the separator becomes 121 (0x79).
    EXPECT_EQ(c[E::menuGutter].GetColor(), ShadeColor(0x202020, 3));
    EXPECT_EQ(c[E::paneSeparator].GetColor(), ShadeColor(0x202020, 40));
    EXPECT_EQ(c[E::frameLine].GetColor(), 0x5C5C5Cu);
    EXPECT_EQ(c[E::ctlScrollBack].GetColor(), 0xFF0000u);
    EXPECT_EQ(c[E::ctlButtonBack].GetColor(), 0x404040u);
    EXPECT_EQ(c[E::windowText].GetColor(), 0xFFFFFFu);
    // One of the entries that follows the system in dark mode as well: it takes the highlight
    // colour set above.
    EXPECT_EQ(c[E::barPushedBack].GetColor(), 0x996633u);
    EXPECT_EQ(c[E::highlight].GetColor(), 0x404040u) << "no dark value: the construction value";
    EXPECT_EQ(c[E::barBackShade].GetColor(), ShadeColor(0x202020, 20));
    // 0x303030 sums to 144, just under the limit, so the focused panel gets lighter: 48 + 20.7
    // rounds to 69 (0x45).
    EXPECT_EQ(c[E::panelFocusedBack].GetColor(), ShadeColor(0x303030, 10));
}

// Changing the mode alone leaves the computed scheme as it is; the values change here only through
// ResetThemeColorsForTest, which computes into the same object, so references to it stay valid.
TEST_F(ThemeColorsTest, TheFirstSchemeHoldsForTheProcess) {
    Manager().SetDarkMode(true);
    ThemeColors& first = Manager().GetThemeColors();
    EXPECT_EQ(first[E::menuBack].GetColor(), 0x202020u);
    Manager().SetDarkMode(false);
    ThemeColors& second = Manager().GetThemeColors();
    EXPECT_EQ(&second, &first);
    EXPECT_EQ(second[E::menuBack].GetColor(), 0x202020u);

    // Brushes and pens are made once and kept, also over a computation that keeps the colour.
    const plat::HBrush brush = first[E::windowBack].GetBrush();
    const plat::HPen pen = first[E::windowBack].GetPen();
    ASSERT_TRUE(brush);
    ASSERT_TRUE(pen);
    EXPECT_EQ(first[E::windowBack].GetBrush(), brush);
    EXPECT_EQ(first[E::windowBack].GetPen(), pen);
    // The mode must return to dark before the reset. Otherwise windowBack would be computed for
    // light mode and the brush comparison would no longer be about an unchanged colour.
    Manager().SetDarkMode(true);
    Manager().ResetThemeColorsForTest(TestSys);
    EXPECT_EQ(first[E::windowBack].GetBrush(), brush);
    // A colour that changes drops its objects.
    const plat::HBrush menu = first[E::menuBack].GetBrush();
    Manager().SetDarkMode(false);
    g_sys = {{plat::COLOR_MENU, 0x123456}};
    Manager().ResetThemeColorsForTest(TestSys);
    EXPECT_EQ(first[E::menuBack].GetColor(), 0x123456u);
    // Has to come before the next GetBrush, which creates a brush when there is none.
    EXPECT_FALSE(first[E::menuBack].HasBrush());
    EXPECT_NE(first[E::menuBack].GetBrush(), menu);
}

TEST_F(ThemeColorsTest, PaletteIsFixed) {
    struct Case {
        size_t index;
        ColorRef color;
    };
    const Case cases[] = {{0, 0x000000},  {1, 0x404040},  {8, 0xF0F0F0}, {9, 0x00FF00},  {10, 0xC08020},
                          {13, 0xFFFFFF}, {14, 0x6060E0}, {15, 0},       {35, 0xE0E0E0}, {39, 0xAB886D},
                          {40, 0xFFFFFF}, {57, 0},        {58, 0}};
    // Index 58 reads as 0, the same as the black entry 0, so the colour alone does not tell a
    // usable index; the missing brush below does.
    for (const Case& c : cases) EXPECT_EQ(Manager().GetPaletteColor(c.index), c.color) << c.index;
    EXPECT_EQ(Manager().GetLightGray(), 0xF8F8F8u);
    EXPECT_EQ(RaiseLightness(0x000000, 50), 0x808080u);
    // Lightness is raised half the way to white with the hue kept: pure blue has lightness 0.5 and
    // goes to 0.75, which leaves blue at 255 and lifts red and green to 128.
    EXPECT_EQ(RaiseLightness(plat::RGB(0, 0, 255), 50), plat::RGB(128, 128, 255));
    const plat::HBrush menu = Manager().GetMenuBrush();
    ASSERT_TRUE(menu);
    // The menu brush and palette entry 0 share one handle, so they are one object and not two
    // equal ones.
    EXPECT_EQ(Manager().GetPaletteBrush(0), menu);
    EXPECT_NE(Manager().GetPaletteBrush(35), menu);
    EXPECT_FALSE(Manager().GetPaletteBrush(58));
}

// What a native control shows on the screen.
QImage Shown(plat::Hwnd control) {
    plat::test::Drain();
    return plat::WidgetOf(control)->grab().toImage();
}

// A window that answers the control colours from the scheme.
class ColoredHost : public CCtlColored<plat::Window> {};

class CtlColoredTest : public AppearanceWindowTest {
protected:
    void Make(bool dark) {
        // The mode comes before the window, because creating it or its controls may already ask
        // for the scheme, which then stays as first computed.
        Manager().SetDarkMode(dark);
        ASSERT_TRUE(
            host.Create(Host(), plat::Rect::FromSize(0, 0, 300, 180), {}, plat::WS_CHILD | plat::WS_VISIBLE));
    }
    ColoredHost host;
};

// One plain window asks with all six messages: the message decides the entry, not the class of the
// control that asks.
TEST_F(CtlColoredTest, DarkModeAnswersEveryControlKind) {
    Make(true);
    ThemeColors& colors = Manager().GetThemeColors();
    plat::Window control;
    ASSERT_TRUE(control.Create(host.GetHwnd(), plat::Rect::FromSize(5, 5, 50, 20), {},
                               plat::WS_CHILD | plat::WS_VISIBLE));
    struct Case {
        plat::MsgId msg;
        ThemeColors::Entry entry;
    };
    const Case cases[] = {
        {plat::WM_CTLCOLOREDIT, E::ctlEditBack},        {plat::WM_CTLCOLORLISTBOX, E::ctlListBack},
        {plat::WM_CTLCOLORBTN, E::ctlButtonBack},       {plat::WM_CTLCOLORDLG, E::windowBack},
        {plat::WM_CTLCOLORSCROLLBAR, E::ctlScrollBack}, {plat::WM_CTLCOLORSTATIC, E::ctlStaticBack},
    };
    for (const Case& c : cases) {
        const plat::ControlColors got = plat::ControlColor::Ask(control.GetHwnd(), c.msg);
        EXPECT_TRUE(got.answered) << c.msg;
        // Compared by handle, so the host must hand out the scheme's own kept brush and not make a
        // new one for each request.
        EXPECT_EQ(got.brush, colors[c.entry].GetBrush()) << c.msg;
        EXPECT_EQ(got.text, 0xFFFFFFu) << c.msg;
        EXPECT_EQ(got.background, 0u) << c.msg;
    }
}

TEST_F(CtlColoredTest, DisabledStaticGetsGrayTextOnItsBrush) {
    Make(true);
    plat::StaticControl label;
    ASSERT_TRUE(label.Create(host.GetHwnd(), plat::Rect::FromSize(5, 5, 80, 20), u"Label",
                             plat::WS_CHILD | plat::WS_VISIBLE));
    // The window is disabled before the question is put, since the answer depends on its state at
    // that moment: gray 0x808080 where an enabled control gets white.
    plat::EnableWindow(label.GetHwnd(), false);
    const plat::ControlColors got = plat::ControlColor::Ask(label.GetHwnd(), plat::WM_CTLCOLORSTATIC);
    EXPECT_TRUE(got.answered);
    EXPECT_EQ(got.text, 0x808080u);
    EXPECT_EQ(got.brush, Manager().GetThemeColors()[E::ctlStaticBack].GetBrush());
    EXPECT_EQ(got.brushColor, 0u);
}

TEST_F(CtlColoredTest, AnEditShowsTheDarkBackground) {
    Make(true);
    plat::EditControl edit;
    ASSERT_TRUE(edit.Create(host.GetHwnd(), plat::Rect::FromSize(10, 10, 200, 30), u"dark",
                            plat::WS_CHILD | plat::WS_VISIBLE));
    const QImage shot = Shown(edit.GetHwnd());
    ASSERT_FALSE(shot.isNull());
    const ColorRef back = Manager().GetThemeColors()[E::ctlEditBack].GetColor();
    // The point lies 8 pixels from the right edge at half height, well past the short text at the
    // left, so it shows pure background. A ColorRef keeps red in its low byte, hence the
    // conversion channel by channel.
    EXPECT_EQ(shot.pixelColor(shot.width() - 8, shot.height() / 2),
              QColor(plat::GetRValue(back), plat::GetGValue(back), plat::GetBValue(back)));
}

TEST_F(CtlColoredTest, LightModeLeavesTheControlsAlone) {
    Make(false);
    plat::EditControl edit;
    ASSERT_TRUE(edit.Create(host.GetHwnd(), plat::Rect::FromSize(10, 10, 200, 30), u"light",
                            plat::WS_CHILD | plat::WS_VISIBLE));
    // An unanswered request means the control keeps its default colours; the host must not answer
    // with light scheme values instead.
    for (const plat::MsgId msg : {plat::WM_CTLCOLOREDIT, plat::WM_CTLCOLORSTATIC, plat::WM_CTLCOLORDLG}) {
        EXPECT_FALSE(plat::ControlColor::Ask(edit.GetHwnd(), msg).answered) << msg;
    }
    const QImage shot = Shown(edit.GetHwnd());
    ASSERT_FALSE(shot.isNull());
    // A bright pixel is enough here, because the default background belongs to the platform layer
    // and not to the scheme.
    EXPECT_EQ(shot.pixelColor(shot.width() - 8, shot.height() / 2).lightness() > 200, true);
}

}  // namespace
}  // namespace vuna::test
