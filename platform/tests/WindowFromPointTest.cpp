/*
 * Checks which window a screen point finds when children, a grandchild and owned popups overlap.
 * The fixture builds the layout on the host window, a table then pairs points with the expected
 * handles, and two last checks hide one window and destroy another to show that the answer follows
 * the current state.
 */
#include <gtest/gtest.h>

#include "TestHarness.h"
#include "platform/core/Codes.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowFromPoint.h"

namespace plat {
namespace {

// The host (320 x 200 at 40, 30) holds two overlapping children, the second made later, a hidden
// one and a grandchild; an owned popup lies over the host's right part, a see-through one over
// its left part.
class WindowFromPointTest : public test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        ASSERT_TRUE(first.Create(Host(), {0, 0, 100, 100}, u"", WS_CHILD | WS_VISIBLE));
        ASSERT_TRUE(second.Create(Host(), {50, 0, 150, 100}, u"", WS_CHILD | WS_VISIBLE));
        ASSERT_TRUE(hidden.Create(Host(), {0, 120, 100, 180}, u"", WS_CHILD));
        ASSERT_TRUE(inner.Create(first.GetHwnd(), {10, 10, 30, 30}, u"", WS_CHILD | WS_VISIBLE));
        // Top-level windows are placed in screen coordinates.
        const Point o = kHostOrigin;
        // The host ends at 320, 200 from its origin, so this popup covers the host's corner from
        // 300, 180 and reaches past it to 400, 260. The table can thus probe it both over its
        // owner and beyond.
        ASSERT_TRUE(
            popup.Create(Host(), {o.x + 300, o.y + 180, o.x + 400, o.y + 260}, u"", WS_POPUP | WS_VISIBLE));
        ASSERT_TRUE(glass.Create(Host(), {o.x, o.y + 185, o.x + 60, o.y + 195}, u"", WS_POPUP | WS_VISIBLE,
                                 WS_EX_TRANSPARENT));
    }
    Window first, second, hidden, inner, popup, glass;
};

TEST_F(WindowFromPointTest, DeepestVisibleWindowOnTop) {
    const Point o = kHostOrigin;
    const struct {
        const char* name;
        Point screen;
        Hwnd expected;
    } table[] = {
        {"a child", {o.x + 20, o.y + 60}, first.GetHwnd()},
        {"the grandchild inside it", {o.x + 15, o.y + 15}, inner.GetHwnd()},
        {"where two children overlap, the later one", {o.x + 70, o.y + 50}, second.GetHwnd()},
        {"a hidden child lets the host show", {o.x + 20, o.y + 150}, Host()},
        {"the host itself", {o.x + 250, o.y + 150}, Host()},
        {"an owned popup over its owner", {o.x + 310, o.y + 190}, popup.GetHwnd()},
        {"the popup beyond its owner", {o.x + 350, o.y + 250}, popup.GetHwnd()},
        {"a see-through popup is passed through", {o.x + 10, o.y + 190}, Host()},
        {"outside every window", {o.x - 20, o.y - 20}, Hwnd{}},
    };
    // The points are in screen coordinates, which is why each row adds the host's origin.
    for (const auto& row : table) {
        EXPECT_EQ(WindowFromPoint(row.screen), row.expected) << row.name;
    }
    // These steps change the layout, so they must follow the table, which still expects the popup
    // and the second child to be hit.
    ShowWindow(popup.GetHwnd(), SW_HIDE);
    EXPECT_EQ(WindowFromPoint({o.x + 310, o.y + 190}), Host()) << "a hidden popup";
    DestroyWindow(second.GetHwnd());
    EXPECT_EQ(WindowFromPoint({o.x + 70, o.y + 50}), first.GetHwnd()) << "a destroyed child";
}

}  // namespace
}  // namespace plat
