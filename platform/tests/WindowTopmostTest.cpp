/*
 * Checks that SetWindowPos with HWND_TOPMOST and HWND_NOTOPMOST changes a window's stacking state
 * and nothing else. The state is read twice, from the emulated extended style and from the flags
 * of the Qt widget behind the handle, so the two views cannot drift apart unnoticed.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "RecordingWindow.h"
#include "TestHarness.h"
#include "platform/QtBridge.h"
#include "platform/core/Codes.h"
#include "platform/core/Styles.h"
#include "platform/core/WindowPos.h"
#include "platform/windows/Window.h"

namespace plat {
namespace {

using test::RecordingWindow;

class WindowTopmostTest : public test::ActiveWindowTest {};

bool Topmost(Hwnd hwnd) { return (GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

bool StaysOnTop(Hwnd hwnd) { return WidgetOf(hwnd)->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

// A shown top-level window goes above the others and back without moving, resizing or hiding;
// SWP_NOZORDER leaves the order alone and a hidden window stays hidden.
TEST_F(WindowTopmostTest, TopLevelWindowsKeepPlaceSizeAndVisibility) {
    RecordingWindow frame;
    ASSERT_TRUE(frame.Create({}, {40, 50, 240, 210}, u"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    const Hwnd hwnd = frame.GetHwnd();
    const Rect before = GetWindowRect(hwnd);
    struct Case {
        Hwnd insertAfter;
        uint32_t flags;
        bool topmost;
    };
    // The rows run in order on one window, so each starts from the state the previous one left.
    // Row two expects true only because row one set it and SWP_NOZORDER makes the call ignore
    // HWND_NOTOPMOST.
    const Case cases[] = {
        {HWND_TOPMOST, SWP_NOMOVE | SWP_NOSIZE, true},
        {HWND_NOTOPMOST, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER, true},
        {HWND_TOPMOST, SWP_NOMOVE | SWP_NOSIZE, true},
        {HWND_NOTOPMOST, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE, false},
        {Hwnd{}, SWP_NOMOVE | SWP_NOSIZE, false},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(SetWindowPos(hwnd, c.insertAfter, 0, 0, 0, 0, c.flags));
        test::Drain();
        EXPECT_EQ(Topmost(hwnd), c.topmost) << c.flags;
        EXPECT_EQ(StaysOnTop(hwnd), c.topmost) << c.flags;
        EXPECT_TRUE(IsWindowVisible(hwnd));
        // Qt hides a widget whose window flags are changed through setWindowFlags, so visibility
        // is checked on the widget as well as on the handle.
        EXPECT_TRUE(WidgetOf(hwnd)->isVisible());
        EXPECT_EQ(GetWindowRect(hwnd), before);
    }

    // The loop ends with the window not topmost, so the style seen below comes from this call.
    ShowWindow(hwnd, SW_HIDE);
    EXPECT_TRUE(SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    test::Drain();
    EXPECT_TRUE(Topmost(hwnd));
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_FALSE(WidgetOf(hwnd)->isVisible());
}

TEST_F(WindowTopmostTest, ChildWindowsAreNeverTopmost) {
    RecordingWindow child;
    ASSERT_TRUE(child.Create(Host(), {0, 0, 20, 20}, {}, WS_CHILD | WS_VISIBLE));
    EXPECT_TRUE(SetWindowPos(child.GetHwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_FALSE(Topmost(child.GetHwnd()));
    EXPECT_TRUE(IsWindowVisible(child.GetHwnd()));
}

}  // namespace
}  // namespace plat
