/*
 * Loads a menu from a table and tracks one of its nested popups by handle, with a chooser callback
 * giving the answer instead of a user. Each round sends WM_INITMENUPOPUP to the owner and then
 * either returns the chosen command or posts it as WM_COMMAND.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingWindow.h"
#include "TestHarness.h"
#include "platform/Menu.h"
#include "platform/MenuConstants.h"
#include "platform/Messages.h"
#include "platform/PopupMenu.h"

namespace plat {
namespace {

// A flat, depth-first tree: the rows after an MF_POPUP row are its children, up to the row with
// MF_END that closes their level. Lists holds First and Second, and Second holds Twenty, a
// separator, Greyed and Deeper.
constexpr MenuTableItem kMenus[] = {
    {MF_POPUP | MF_END, 0, u"Lists"},
    {MF_POPUP, 0, u"First"},
    {MF_END, 1, u"One"},
    {MF_POPUP | MF_END, 0, u"Second"},
    {0, 20, u"Twenty"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_GRAYED, 21, u"Greyed"},
    {MF_POPUP | MF_END, 0, u"Deeper"},
    {MF_END, 22, u"Deep"},
};

class LoadedMenuTrackingTest : public test::ActiveWindowTest {
protected:
    void SetUp() override {
        ActiveWindowTest::SetUp();
        ASSERT_TRUE(owner.Create(Host(), {0, 0, 50, 50}));
    }
    void TearDown() override {
        // The chooser refers to locals of the test, so it is removed here even when an assertion
        // ends the test early.
        SetPopupMenuChooser(nullptr);
        ActiveWindowTest::TearDown();
    }
    test::RecordingWindow owner;
};

TEST_F(LoadedMenuTrackingTest, ASubPopupOfALoadedMenuIsTrackedAsItStands) {
    HMenu menu = LoadMenu(kMenus);
    ASSERT_TRUE(menu);
    const HMenu second = GetSubMenu(GetSubMenu(menu, 0), 1);
    ASSERT_TRUE(second);
    uint32_t answer = 0;
    std::vector<std::u16string> texts;
    Point at;
    SetPopupMenuChooser([&](const PopupMenu& shown, Point where) {
        texts.clear();
        for (const auto& item : shown.Items()) texts.push_back(item.text);
        EXPECT_TRUE(shown.Items()[1].flags & MF_SEPARATOR);
        EXPECT_TRUE(shown.Find(22)) << "the popups inside come along";
        at = where;
        return answer;
    });
    struct Case {
        uint32_t answer;
        uint32_t flags;
        uint32_t result;
        size_t commands;
    };
    // A greyed item counts as no choice. Without TPM_RETURNCMD the result is 1 for success and the
    // command arrives as a message.
    const Case cases[] = {
        {20, TPM_RETURNCMD, 20, 0},
        {22, TPM_RETURNCMD, 22, 0},
        {21, TPM_RETURNCMD, 0, 0},
        {0, TPM_RETURNCMD, 0, 0},
        {20, 0, 1, 1},
    };
    for (const Case& c : cases) {
        owner.log.clear();
        answer = c.answer;
        EXPECT_EQ(TrackPopupMenu(second, c.flags, 7, 9, owner.GetHwnd()), c.result) << c.answer;
        test::Drain();
        EXPECT_EQ(owner.Count(WM_COMMAND), c.commands) << c.answer;
        ASSERT_EQ(owner.Count(WM_INITMENUPOPUP), 1u);
        EXPECT_EQ(owner.Only(WM_INITMENUPOPUP)[0].wParam, reinterpret_cast<WParam>(second));
    }
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"Twenty", u"", u"Greyed", u"Deeper"}));
    EXPECT_EQ(at, (Point{7, 9}));
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_EQ(TrackPopupMenu(second, TPM_RETURNCMD, 0, 0, owner.GetHwnd()), 0u) << "a destroyed menu";
}

}  // namespace
}  // namespace plat
