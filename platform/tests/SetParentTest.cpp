/*
 * Checks what moving a window to another parent does to its place, visibility and lifetime, and
 * which moves are refused. Two sibling windows stand under the host and a child starts in the
 * first of them; the tests call SetParent and then ask the window tree about the result.
 * Destroying a parent serves as the probe for whether the child still belongs to it.
 */
#include <gtest/gtest.h>

#include "TestHarness.h"
#include "platform/core/Codes.h"
#include "platform/windows/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Styles.h"
#include "platform/windows/Window.h"

namespace plat {
namespace {

class SetParentTest : public test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        ASSERT_TRUE(a.Create(Host(), {0, 0, 100, 100}, u"", WS_CHILD | WS_VISIBLE));
        ASSERT_TRUE(b.Create(Host(), {100, 0, 200, 100}, u"", WS_CHILD | WS_VISIBLE));
        ASSERT_TRUE(child.Create(a.GetHwnd(), {5, 6, 25, 26}, u"", WS_CHILD | WS_VISIBLE));
    }
    Window a, b, child;
};

TEST_F(SetParentTest, AChildMovesWithItsPlaceAndVisibility) {
    // The return value is the parent the child had before.
    EXPECT_EQ(SetParent(child.GetHwnd(), b.GetHwnd()), a.GetHwnd());
    EXPECT_EQ(GetParent(child.GetHwnd()), b.GetHwnd());
    EXPECT_TRUE(IsChild(b.GetHwnd(), child.GetHwnd()));
    EXPECT_FALSE(IsChild(a.GetHwnd(), child.GetHwnd()));
    EXPECT_EQ(GetWindow(a.GetHwnd(), GW_CHILD), Hwnd{});
    EXPECT_EQ(GetWindow(b.GetHwnd(), GW_CHILD), child.GetHwnd());
    EXPECT_TRUE(IsWindowVisible(child.GetHwnd()));
    // Same client coordinates under the new parent.
    EXPECT_EQ(GetWindowRect(child.GetHwnd()).TopLeft(), ClientToScreen(b.GetHwnd(), {5, 6}));

    // The old parent's end no longer takes the child along.
    DestroyWindow(a.GetHwnd());
    EXPECT_TRUE(IsWindow(child.GetHwnd()));
    // The new one's does.
    DestroyWindow(b.GetHwnd());
    EXPECT_FALSE(IsWindow(child.GetHwnd()));
}

// An empty parent detaches the child without destroying it. When it is adopted again there is no
// former parent to return, so SetParent gives back the new one, which still differs from the empty
// handle of a refusal.
TEST_F(SetParentTest, ADetachedChildStaysHiddenAndSurvivesItsOldParent) {
    EXPECT_EQ(SetParent(child.GetHwnd(), {}), a.GetHwnd());
    EXPECT_FALSE(GetParent(child.GetHwnd()));
    EXPECT_FALSE(IsWindowVisible(child.GetHwnd()));
    // Showing has no visible effect while there is no parent to show in.
    ShowWindow(child.GetHwnd(), SW_SHOW);
    EXPECT_FALSE(IsWindowVisible(child.GetHwnd()));
    DestroyWindow(a.GetHwnd());
    ASSERT_TRUE(IsWindow(child.GetHwnd()));
    // Adopted again it shows, as its style says.
    EXPECT_EQ(SetParent(child.GetHwnd(), b.GetHwnd()), b.GetHwnd());
    EXPECT_TRUE(IsWindowVisible(child.GetHwnd()));
}

TEST_F(SetParentTest, RefusesCyclesTopLevelWindowsAndStaleHandles) {
    // Under itself or its own child.
    EXPECT_FALSE(SetParent(a.GetHwnd(), a.GetHwnd()));
    EXPECT_FALSE(SetParent(a.GetHwnd(), child.GetHwnd()));
    EXPECT_EQ(GetParent(a.GetHwnd()), Host());
    // A top-level window has an owner, not a parent.
    EXPECT_FALSE(SetParent(Host(), a.GetHwnd()));
    // Kept before the window goes, so that the calls below get a handle that was once valid.
    const Hwnd stale = b.GetHwnd();
    DestroyWindow(stale);
    EXPECT_FALSE(SetParent(child.GetHwnd(), stale));
    EXPECT_FALSE(SetParent(stale, a.GetHwnd()));
    EXPECT_EQ(GetParent(child.GetHwnd()), a.GetHwnd());
}

}  // namespace
}  // namespace plat
