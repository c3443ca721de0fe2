/*
 * Checks that the appearance manager caches fonts by description, hands out pointers into that
 * cache, falls back when a face cannot be made, and frees what it made on release, DPI change and
 * shutdown. Tests that need the standard fonts first call Initialize at 96 DPI, then compare
 * pointers to prove a cache hit and handle values to prove a new font. The placement tests store
 * rectangles relative to a host window together with a DPI, and read them back scaled to the
 * current one. Handles are copied by value before a release, because the pointers the manager
 * returned may not be followed afterwards.
 */
#include <string>

#include "ToolkitTestSupport.h"
#include "platform/drawing/Brush.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/windows/Dpi.h"
#include "platform/drawing/Font.h"
#include "platform/drawing/ImageList.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/drawing/Painting.h"
#include "platform/drawing/Pen.h"
#include "platform/controls/StaticControl.h"
#include "platform/core/Styles.h"
#include "platform/drawing/Surface.h"
#include "platform/windows/Window.h"
#include "toolkit/ScreenDpi.h"

namespace vuna::test {
namespace {

using plat::HFont;
using plat::LogFont;
using plat::Rect;

// Counts refused calls as well as passed ones. Making the standard fonts goes through the creator
// too, so a test has to set this to 0 right before the calls it wants to count.
int g_creatorCalls = 0;

// The layer never fails to make a font; this one refuses the standard face.
HFont RefuseSegoe(const LogFont& log) {
    ++g_creatorCalls;
    // An empty handle is how a creator reports failure. Other faces still reach the real call, so
    // a fallback face can be made.
    if (log.faceName == u"Segoe UI") return {};
    return plat::CreateFontIndirect(log);
}

TEST_F(AppearanceTest, FontsAreCachedByDescriptionUntilReleased) {
    // At 96 DPI 9 points are 9 * 96 / 72 = 12 pixels, which is the -12 read back below; the minus
    // sign asks for character height rather than cell height.
    Manager().Initialize(nullptr, 96);
    HFont* first = Manager().GetFont(u"Segoe UI", 9, 400, false);
    ASSERT_TRUE(first && *first);
    // Pointer equality is meant: the same description has to lead to the same cache entry.
    // Changing only the italic flag or only the size gives another entry.
    EXPECT_EQ(Manager().GetFont(u"Segoe UI", 9, 400, false), first);
    EXPECT_EQ(first, Manager().GetDefaultFont());
    EXPECT_NE(Manager().GetFont(u"Segoe UI", 9, 400, true), first);
    EXPECT_NE(Manager().GetFont(u"Segoe UI", 10, 400, false), first);

    LogFont log;
    ASSERT_TRUE(plat::GetObject(*first, &log));
    EXPECT_EQ(log.height, -12);
    EXPECT_EQ(log.weight, 400);
    EXPECT_EQ(log.charSet, 1);
    EXPECT_EQ(log.pitchAndFamily, 1);

    // Taken by value before the release; from then on the test does not follow first, since its
    // cache entry may be gone.
    const HFont old = *first;
    Manager().ReleaseFonts();
    EXPECT_EQ(Manager().GetDefaultFont(), nullptr);
    EXPECT_FALSE(plat::GetObject(old, &log)) << "the released font is deleted";
    HFont* again = Manager().GetFont(u"Segoe UI", 9, 400, false);
    ASSERT_TRUE(again && *again);
    EXPECT_NE(*again, old);
}

TEST_F(AppearanceTest, MatchingFontComesFromTheCache) {
    Manager().Initialize(nullptr, 96);
    HFont* def = Manager().GetDefaultFont();
    EXPECT_EQ(Manager().GetMatchingFont(*def), def);
    EXPECT_EQ(Manager().GetMatchingFont(*Manager().GetBoldFont()), Manager().GetBoldFont());

    // A font made elsewhere with the same face, size and weight finds the cached one.
    LogFont log;
    // Weight and italic stay at the LogFont defaults, which agree with the default font. The
    // handle is a different one, so the lookup can only succeed by reading the description behind
    // it.
    log.height = -12;
    log.faceName = u"Segoe UI";
    const HFont foreign = plat::CreateFontIndirect(log);
    EXPECT_EQ(Manager().GetMatchingFont(foreign), def);
    plat::DeleteObject(foreign);

    EXPECT_EQ(Manager().GetMatchingFont(HFont{}), nullptr);
    EXPECT_EQ(Manager().GetMatchingFont(HFont::FromValue(0x7FFF'FFFF)), nullptr);
    // This handle matched a moment ago. The manager therefore must not remember a foreign handle,
    // but has to look at the object afresh on each call.
    EXPECT_EQ(Manager().GetMatchingFont(foreign), nullptr) << "a deleted font is no font";
}

// Callers use the standard fonts unchecked: a face that cannot be made falls back to the default
// face at the same size, and a font that fails elsewhere is tried again next time.
TEST_F(AppearanceTest, StandardFontsFallBackWhenTheirFaceFails) {
    // The creator goes in before Initialize, which makes the standard fonts; set later, it would
    // find them already made.
    Manager().SetFontCreator(RefuseSegoe);
    Manager().Initialize(nullptr, 96);
    for (HFont* font : {Manager().GetDefaultFont(), Manager().GetBoldFont(), Manager().GetLargeFont(),
                        Manager().GetMenuFont()}) {
        ASSERT_TRUE(font && *font);
    }
    LogFont log;
    ASSERT_TRUE(plat::GetObject(*Manager().GetLargeFont(), &log));
    // The fallback changes the face only: 16 pixels are 12 points at 96 DPI, and the bold font
    // below keeps its weight of 800.
    EXPECT_EQ(log.height, -16);
    ASSERT_TRUE(plat::GetObject(*Manager().GetBoldFont(), &log));
    EXPECT_EQ(log.weight, 800);
    EXPECT_GT(Manager().GetRowHeight(), 0);

    // SetFont takes the weight before the size, GetFont the size before the weight. 11 points give
    // 11 * 96 / 72 = 14.67, rounded to 15 pixels.
    Manager().SetFont(u"Segoe UI", 400, 11, false, nullptr);
    ASSERT_TRUE(Manager().GetDefaultFont() && *Manager().GetDefaultFont());
    ASSERT_TRUE(plat::GetObject(*Manager().GetDefaultFont(), &log));
    EXPECT_EQ(log.height, -15);

    // Size 30 has not been asked for yet, so no cached font can hide a call. Plain GetFont does
    // not fall back as the standard fonts do: each of the two requests tries the creator once and
    // returns null.
    g_creatorCalls = 0;
    EXPECT_EQ(Manager().GetFont(u"Segoe UI", 30, 400, false), nullptr);
    EXPECT_EQ(Manager().GetFont(u"Segoe UI", 30, 400, false), nullptr);
    EXPECT_EQ(g_creatorCalls, 2) << "a failure is not cached";
    Manager().SetFontCreator(nullptr);
    EXPECT_NE(Manager().GetFont(u"Segoe UI", 30, 400, false), nullptr);
}

// The pitch bit the manager sets asks for nothing: the face stays proportional.
TEST_F(AppearanceTest, StandardFaceStaysProportional) {
    Manager().Initialize(nullptr, 96);
    plat::Surface surface({200, 40});
    plat::DeviceContext dc(surface);
    dc.SelectObject(*Manager().GetDefaultFont());
    plat::Size narrow, wide;
    ASSERT_TRUE(dc.GetTextExtentPoint32(u"iiiiiiii", &narrow));
    ASSERT_TRUE(dc.GetTextExtentPoint32(u"MMMMMMMM", &wide));
    // In a fixed-pitch face eight i and eight M would be equally wide, so the factor of two would
    // fail at once if the pitch bit took effect.
    EXPECT_LT(narrow.cx * 2, wide.cx);
    EXPECT_EQ(plat::ResolveFaceName(u"Segoe UI"), u"DejaVu Sans");
}

TEST_F(AppearanceTest, SetFontReplacesAllButTheMenuFont) {
    Manager().Initialize(nullptr, 96);
    HFont* menu = Manager().GetMenuFont();
    const int32_t before = Manager().GetMetrics().textHeight;
    const int32_t menuHeight = Manager().GetMenuTextMetrics().height;
    Manager().SetFont(u"DejaVu Sans Mono", 400, 14, true, nullptr);
    LogFont log;
    ASSERT_TRUE(plat::GetObject(*Manager().GetDefaultFont(), &log));
    EXPECT_EQ(log.faceName, u"DejaVu Sans Mono");
    EXPECT_TRUE(log.italic);
    // 14 * 96 / 72 = 18.67, rounded to 19 pixels. The large font is no fixed multiple of the
    // default: 37 pixels against 19 here, but 16 against 12 for the 9-point default.
    EXPECT_EQ(log.height, -19);
    ASSERT_TRUE(plat::GetObject(*Manager().GetBoldFont(), &log));
    EXPECT_EQ(log.weight, 800);
    ASSERT_TRUE(plat::GetObject(*Manager().GetLargeFont(), &log));
    EXPECT_EQ(log.height, -37);
    EXPECT_EQ(Manager().GetMenuFont(), menu);
    EXPECT_GT(Manager().GetMetrics().textHeight, before);
    EXPECT_EQ(Manager().GetMenuTextMetrics().height, menuHeight);
}

// The metrics are measured in the caller's context, which keeps the font it had.
TEST_F(AppearanceTest, ComputeMetricsMeasuresInTheGivenContext) {
    Manager().Initialize(nullptr, 96);
    LogFont log;
    // 30 pixels of a monospaced face differ from the 20 points set below, which are 27 pixels, so
    // measuring with the wrong font selected would show in the heights.
    log.height = -30;
    log.faceName = u"DejaVu Sans Mono";
    const HFont own = plat::CreateFontIndirect(log);
    plat::Surface surface({10, 10});
    plat::DeviceContext dc(surface);
    dc.SelectObject(own);
    plat::TextMetric big;
    ASSERT_TRUE(dc.GetTextMetrics(&big));

    Manager().SetFont(u"Segoe UI", 400, 20, false, &dc);
    EXPECT_EQ(dc.GetCurrentFont(), own);
    dc.SelectObject(*Manager().GetDefaultFont());
    plat::TextMetric t;
    ASSERT_TRUE(dc.GetTextMetrics(&t));
    EXPECT_EQ(Manager().GetDefaultTextMetrics().height, t.height);
    EXPECT_NE(Manager().GetDefaultTextMetrics().height, big.height);
    dc.SelectObject(*Manager().GetMenuFont());
    ASSERT_TRUE(dc.GetTextMetrics(&t));
    EXPECT_EQ(Manager().GetMenuTextMetrics().height, t.height);
    EXPECT_LT(Manager().GetMenuTextMetrics().height, Manager().GetDefaultTextMetrics().height);
    EXPECT_EQ(Manager().GetMetrics().menuIconSize, AppearanceMetrics::IconSizeFor(t.height));
    dc.SelectObject(own);
    plat::DeleteObject(own);
}

// Windows keep the handles they were given; after a DPI change an old one still draws.
TEST_F(AppearanceTest, ReleasedFontStillDrawsWhereItIsSelected) {
    Manager().Initialize(nullptr, 96);
    const HFont old = *Manager().GetDefaultFont();
    plat::Surface surface({200, 40});
    plat::DeviceContext dc(surface);
    dc.SelectObject(old);
    plat::TextMetric before;
    ASSERT_TRUE(dc.GetTextMetrics(&before));

    // 9 points grow from 12 to 18 pixels at 144 DPI. The old font is released in this call while
    // dc still has it selected.
    Manager().ReinitializeForDpi(nullptr, 144);
    EXPECT_NE(*Manager().GetDefaultFont(), old);
    EXPECT_GT(Manager().GetDefaultTextMetrics().height, before.height);

    EXPECT_EQ(dc.GetCurrentFont(), old);
    plat::TextMetric after;
    ASSERT_TRUE(dc.GetTextMetrics(&after));
    EXPECT_EQ(after.height, before.height);
    dc.SetTextColor(0);
    ASSERT_TRUE(dc.TextOut(2, 2, u"Wg"));
    int dark = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) dark += surface.GetPixel(x, y) != plat::RGB(255, 255, 255);
    }
    EXPECT_GT(dark, 10);
}

TEST_F(AppearanceTest, KeepsItsFlagsAndReportsALaterSystem) {
    EXPECT_GE(Manager().GetWindowsVersion(), 0x600);
    EXPECT_FALSE(Manager().IsDarkMode());
    EXPECT_FALSE(Manager().GetTabOption());
    Manager().SetDarkMode(true);
    Manager().SetTabOption(true);
    EXPECT_TRUE(Manager().IsDarkMode());
    EXPECT_TRUE(Manager().GetTabOption());
    // Before Initialize only the icon size is set.
    EXPECT_EQ(Manager().GetIconSizeValue(), 16);
    EXPECT_EQ(Manager().GetRowHeight(), 0);
    EXPECT_EQ(Manager().GetDefaultFont(), nullptr);
}

// Every font, brush, pen and image list the manager made goes with it, and only those.
TEST_F(AppearanceTest, ShutdownReleasesEveryObjectItMade) {
    Manager().Initialize(nullptr, 96);
    // Handles are copied out because Shutdown ends the manager that the returned pointers and the
    // colors reference lead into.
    const HFont font = *Manager().GetDefaultFont();
    const HFont bold = *Manager().GetBoldFont();
    const plat::HImageList list = *Manager().GetImageListForSize(16);
    const plat::HImageList disabled = *Manager().GetDisabledImageListForSize(24);
    ThemeColors& colors = Manager().GetThemeColors();
    const plat::HBrush brush = colors[ThemeColors::menuBack].GetBrush();
    const plat::HPen pen = colors[ThemeColors::menuSeparator].GetPen();
    const plat::HBrush palette = Manager().GetPaletteBrush(13);
    LogFont log;
    log.faceName = u"Segoe UI";
    const HFont own = plat::CreateFontIndirect(log);

    AppearanceManager::Shutdown();
    LogFont back;
    EXPECT_FALSE(plat::GetObject(font, &back));
    EXPECT_FALSE(plat::GetObject(bold, &back));
    int32_t cx = 0, cy = 0;
    EXPECT_FALSE(plat::ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_FALSE(plat::ImageList_GetIconSize(disabled, &cx, &cy));
    // Deleting again fails only for objects that are gone already.
    EXPECT_FALSE(plat::DeleteObject(brush));
    EXPECT_FALSE(plat::DeleteObject(pen));
    EXPECT_FALSE(plat::DeleteObject(palette));
    EXPECT_TRUE(plat::GetObject(own, &back)) << "a font the manager did not make stays";
    plat::DeleteObject(own);
    // The next instance starts afresh.
    EXPECT_EQ(Manager().GetDefaultFont(), nullptr);
    EXPECT_NE(Manager().GetPaletteBrush(13), palette);
}

class PlacementTest : public AppearanceWindowTest {};

TEST_F(PlacementTest, StoredPlacementsFollowTheReferenceAndTheDpi) {
    Manager().Initialize(nullptr, 144);
    const Rect r = plat::GetWindowRect(Host());
    // Stored at 96 and read at 144 DPI, the rectangle is scaled by 1.5: offset 10, 20 becomes 15,
    // 30 and size 400 x 300 becomes 600 x 450. The offset is then added to the host's corner.
    Manager().SetStoredWindowRect(u"FindFilesDialog", {{10, 20, 410, 320}, 96});
    const Rect got =
        Manager().GetStoredWindowRect(u"FindFilesDialog", Host(), Rect::FromSize(0, 0, 200, 100));
    EXPECT_EQ(got, Rect::FromSize(r.left + 15, r.top + 30, 600, 450));

    // Never smaller than the default, in either direction.
    Manager().SetStoredWindowRect(u"QueryDialog", {{5, 6, 55, 36}, 144});
    // The DPI agrees, so nothing is scaled. Width is max(50, 200) = 200 and height max(30, 20) =
    // 30; the default's position 300, 300 is ignored once a placement is stored.
    EXPECT_EQ(Manager().GetStoredWindowRect(u"QueryDialog", Host(), Rect::FromSize(300, 300, 200, 20)),
              Rect::FromSize(r.left + 5, r.top + 6, 200, 30));

    // A window follows the screen's DPI.
    EXPECT_EQ(GetWindowDpi(Host()), plat::GetScreenDpi());

    const Rect fallback = Rect::FromSize(1, 2, 3, 4);
    EXPECT_EQ(Manager().GetStoredWindowRect(u"Unknown", Host(), fallback), fallback);
    // Names are exact.
    EXPECT_EQ(Manager().GetStoredWindowRect(u"querydialog", Host(), fallback), fallback);
}

TEST_F(PlacementTest, StoreWindowRectKeepsThePlacementRelativeToTheReference) {
    Manager().Initialize(nullptr, 120);
    plat::Window dialog;
    ASSERT_TRUE(dialog.Create(Host(), Rect::FromSize(100, 80, 150, 90), u"dialog", plat::WS_POPUP));
    const Rect r = plat::GetWindowRect(Host());
    const Rect w = plat::GetWindowRect(dialog.GetHwnd());
    // The names go in out of alphabetical order, so that the order check below can tell sorting by
    // name from order of insertion.
    Manager().StoreWindowRect(u"Zeta", dialog.GetHwnd(), Host());
    Manager().StoreWindowRect(u"Alpha", dialog.GetHwnd(), Host());
    Manager().SetStoredWindowRect(u"Mid", {{0, 0, 1, 1}, 96});
    Manager().StoreWindowRect(u"Alpha", Host(), Host());  // replaces the earlier entry

    std::u16string order;
    for (const auto& [name, placement] : Manager().GetStoredPlacements()) order += name + u",";
    EXPECT_EQ(order, u"Alpha,Mid,Zeta,");
    const StoredPlacement& zeta = Manager().GetStoredPlacements().at(u"Zeta");
    EXPECT_EQ(zeta.rect, (Rect{w.left - r.left, w.top - r.top, w.right - r.left, w.bottom - r.top}));
    EXPECT_EQ(zeta.dpi, 120);
    EXPECT_EQ(Manager().GetStoredPlacements().at(u"Alpha").rect, Rect::FromSize(0, 0, r.Width(), r.Height()));
    // Read back at the same DPI it comes back where it was.
    EXPECT_EQ(Manager().GetStoredWindowRect(u"Zeta", Host(), Rect::FromSize(0, 0, 10, 10)), w);
}

// A control keeps the font it was given over a DPI change, until its owner gives it the new one.
TEST_F(PlacementTest, ControlsKeepDrawingWithAReleasedFont) {
    Manager().Initialize(nullptr, 96);
    plat::StaticControl label;
    ASSERT_TRUE(
        label.Create(Host(), Rect::FromSize(5, 5, 200, 40), u"Label", plat::WS_CHILD | plat::WS_VISIBLE));
    const HFont old = *Manager().GetDefaultFont();
    // The control is given the bare handle, and the DPI change below does not send it another;
    // lParam 1 asks it to repaint.
    plat::SendMessage(label.GetHwnd(), plat::WM_SETFONT, old.ToWParam(), 1);
    Manager().ReinitializeForDpi(nullptr, 144);
    plat::InvalidateRect(label.GetHwnd(), nullptr, true);
    plat::test::Drain();
    EXPECT_EQ(HFont::FromParam(uintptr_t(plat::SendMessage(label.GetHwnd(), plat::WM_GETFONT, 0, 0))), old);
    plat::SetWindowText(label.GetHwnd(), u"Still drawn");
    plat::test::Drain();
    plat::SendMessage(label.GetHwnd(), plat::WM_SETFONT, Manager().GetDefaultFont()->ToWParam(), 1);
    plat::test::Drain();
    EXPECT_EQ(HFont::FromParam(uintptr_t(plat::SendMessage(label.GetHwnd(), plat::WM_GETFONT, 0, 0))),
              *Manager().GetDefaultFont());
}

}  // namespace
}  // namespace vuna::test
