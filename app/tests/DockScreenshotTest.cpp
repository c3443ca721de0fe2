/*
 * Builds a small dock tree on the real window system in light and again in dark colours, and saves
 * what the screen shows as one PNG for each. Leaves come from splitting the root and then its
 * right half, each gets its tabs, and events are pumped so that layout and painting catch up. One
 * strip is then scrolled and a close cross made hot before the picture is taken. The checks cover
 * only the setup and the saving; how the picture looks is left to a person.
 */
#include <gtest/gtest.h>

#include "ScreenshotSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <string>

#include "DockTestSupport.h"
#include "app/frame/docking/DockFrame.h"
#include "app/frame/docking/DockMessages.h"
#include "orvik/TextConvert.h"
#include "platform/windows/Input.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/QtBridge.h"
#include "platform/core/SysColor.h"

namespace vuna::test {
namespace {

// A picture for people: a dock tree of three leaves on the real window system, saved as
// $VUNA_DOCK_SCREENSHOT-light.png and -dark.png. Skipped unless that variable names where to save,
// as under xvfb-run with QT_QPA_PLATFORM=xcb.
class DockScreenshotTest : public ::testing::TestWithParam<bool> {};

TEST_P(DockScreenshotTest, ThreeLeavesWithImagesAScrolledStripAndAHotCross) {
    const char* prefix = std::getenv("VUNA_DOCK_SCREENSHOT");
    if (!prefix || !*prefix) GTEST_SKIP() << "VUNA_DOCK_SCREENSHOT names no file";
    const bool dark = GetParam();
    // The manager is shared by the whole process, so it is shut down first to keep an earlier
    // test's colours out of this picture.
    AppearanceManager::Shutdown();
    AppearanceManager& appearance = AppearanceManager::GetInstance();
    appearance.Initialize(nullptr, 96);
    appearance.SetDarkMode(dark);
    appearance.ResetThemeColorsForTest(plat::GetSysColor);

    // The rectangle holds edges, not a size: 20 to 780 and 20 to 440 give the 760 x 420 that the
    // root frame fills.
    plat::Window top;
    ASSERT_TRUE(top.Create({}, {20, 20, 20 + 760, 20 + 420}, u"Dock frames", plat::WS_POPUP));
    ASSERT_TRUE(plat::test::ShowActive(top.GetHwnd()));
    DockFrame root;
    ASSERT_TRUE(root.Create(top.GetHwnd(), {0, 0, 760, 420}, u"MainDockFrame", DockFrame::kRootStyle));

    std::vector<std::unique_ptr<ColorPane>> panes;
    // The vector keeps each pane object alive to the end of the test, while the frames only
    // receive its window handle.
    const auto pane = [&](plat::ColorRef color) {
        panes.push_back(std::make_unique<ColorPane>(color));
        return panes.back()->Create(top.GetHwnd(), {0, 0, 10, 10}, u"", plat::WS_CHILD);
    };
    const plat::ColorRef paper = dark ? plat::RGB(30, 30, 30) : plat::RGB(255, 255, 255);
    const int32_t images[] = {appearance.GetImageIndex(10094), appearance.GetImageIndex(10240),
                              appearance.GetImageIndex(10337), appearance.GetImageIndex(10138)};
    const char* names[] = {"access.log", "error.log", "syslog",   "kern.log", "auth.log", "daemon.log",
                           "messages",   "debug.log", "boot.log", "dmesg",    "dpkg.log", "Xorg.0.log"};
    for (int32_t i = 0; i < 12; ++i) {
        // The four images repeat along the strip: tab 5, for example, takes images[1].
        root.InsertTab(pane(paper), Orvik::fromUtf8(names[i]), {images[i % 4]}, -1, true);
    }
    // After a split the frame is a parent: its former tabs are reached through GetFirstChild() and
    // the returned frame is the new leaf. The same holds for the split of right below.
    DockFrame* right = root.Split(eDockRight, 0.55);
    ASSERT_TRUE(right);
    right->InsertTab(pane(paper), u"build-2026-12-31.log", {images[1], images[3]}, -1, true);
    right->InsertTab(pane(paper), u"trace.txt", {}, -1, true);
    DockFrame* below = right->Split(eDockBottom, 0.6);
    ASSERT_TRUE(below);
    below->SetTabsAtBottom(true);
    below->InsertTab(pane(paper), u"Output", {appearance.GetImageIndex(10240)}, -1, false);
    below->InsertTab(pane(paper), u"Find", {appearance.GetImageIndex(10094)}, -1, false);
    Pump(300);

    // The long strip scrolled with its right arrow, the last file active; the cross of the second
    // leaf's first tab hot under the pointer.
    SimpleTabControl* strip = root.GetFirstChild()->GetStrip();
    ASSERT_TRUE(strip);
    // Guards the scene: twelve tabs have to overflow the strip, or there would be no arrow to
    // scroll with.
    ASSERT_FALSE(strip->GetScrollButtons().empty());
    strip->SelectTab(6);
    strip->ScrollRight();
    SimpleTabControl* second = right->GetFirstChild()->GetStrip();
    ASSERT_TRUE(second);
    const plat::Rect tab = second->GetScrolledRect(0);
    // Half a tab height in from the right edge and halfway down. For a tab 24 high that ends at x
    // = 200 this is x = 188.
    const plat::Point onCross{tab.right - tab.Height() / 2, (tab.top + tab.bottom) / 2};
    // The pointer really moves as well, so code that asks for the cursor position agrees with the
    // message sent below.
    plat::SetCursorPos(plat::ClientToScreen(second->GetHwnd(), onCross));
    Pump(100);
    plat::WidgetOf(second->GetHwnd())->setAttribute(Qt::WA_UnderMouse, true);
    plat::SendMessage(second->GetHwnd(), plat::WM_MOUSEMOVE, 0, plat::PackPoint(onCross));
    ASSERT_EQ(second->GetHotClose(), 0);
    Pump(500);

    QWidget* widget = plat::WidgetOf(top.GetHwnd());
    ASSERT_TRUE(widget);
    QPixmap shot = widget->screen()->grabWindow(widget->winId());
    // A grab by window id can come back null or without any colour; the same area is then cut out
    // of a grab of the whole screen.
    if (shot.isNull() || shot.toImage().allGray()) {
        shot = widget->screen()->grabWindow(0, widget->x(), widget->y(), widget->width(), widget->height());
    }
    ASSERT_FALSE(shot.isNull());
    const QImage image = shot.toImage();
    EXPECT_FALSE(image.allGray());
    // The variable holds the start of a file name, not a folder: "/tmp/dock" gives
    // "/tmp/dock-dark.png".
    const std::string path = std::string(prefix) + (dark ? "-dark.png" : "-light.png");
    EXPECT_TRUE(image.save(QString::fromStdString(path)));
    AppearanceManager::Shutdown();
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, DockScreenshotTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
}  // namespace vuna::test
