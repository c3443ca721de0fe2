/*
 * Checks how stored window positions, recent files and recent folders are brought within bounds.
 * The placing rule is tested first as a plain calculation on made-up screens, then through a real
 * frame that restores a position far off any screen. The list tests write into the live
 * configuration through the frame or directly, and read the trimmed lists back from there.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MainFrameSupport.h"
#include "app/frame/WindowOnMonitor.h"
#include "platform/windows/WindowPlacement.h"

namespace vuna::test {
namespace {

// The panel takes its height from the bottom of the work area only: a 1080 high screen with a
// panel of 40 has a work area ending at 1040.
plat::MonitorInfo Screen(plat::Rect rect, int32_t panel) {
    plat::MonitorInfo info;
    info.rcMonitor = rect;
    info.rcWork = {rect.left, rect.top, rect.right, rect.bottom - panel};
    return info;
}

TEST(WindowOnMonitorTest, ARectangleOnAScreenThatIsGoneMovesOntoTheNearestOne) {
    const std::vector<plat::MonitorInfo> screens = {Screen({0, 0, 1920, 1080}, 40),
                                                    Screen({1920, 0, 3200, 1024}, 0)};
    // A rectangle touching a screen stays as it is, even across two. Otherwise it keeps its size
    // and moves just far enough: 4000 to 4800 is 800 wide and ends up at 2400 to 3200, against the
    // second screen's right edge. One 500 high below the first screen ends at the work area's 1040
    // and so starts at 540. One of 4000 by 3000 is cut down to the work area.
    const struct {
        const char* name;
        plat::Rect stored;
        plat::Rect shown;
    } cases[] = {
        {"on the first screen", {100, 100, 900, 700}, {100, 100, 900, 700}},
        {"across both", {1500, 100, 2500, 700}, {1500, 100, 2500, 700}},
        {"right of the second, which is nearest", {4000, 200, 4800, 800}, {2400, 200, 3200, 800}},
        {"above the first, larger than it", {-3000, -4000, 1000, -1000}, {0, 0, 1920, 1040}},
        {"below the first", {200, 1500, 1000, 2000}, {200, 540, 1000, 1040}},
    };
    for (const auto& c : cases) {
        const plat::Rect shown = PlaceOnMonitors(c.stored, screens);
        EXPECT_TRUE(shown.left == c.shown.left && shown.top == c.shown.top && shown.right == c.shown.right &&
                    shown.bottom == c.shown.bottom)
            << c.name << ": " << shown.left << "," << shown.top << "," << shown.right << "," << shown.bottom;
    }
    EXPECT_EQ(PlaceOnMonitors({5, 6, 7, 8}, {}).left, 5) << "no screens known: as it is";
}

using FrameStoredStateTest = MainFrameFixture;

TEST_F(FrameStoredStateTest, TheFramesStoredPlaceOffEveryScreenComesBackOnOne) {
    Start();
    m_frame->RestoreWindowPlacement(plat::Rect::FromSize(-20000, -20000, 800, 600), 0);
    plat::WindowPlacement placement;
    ASSERT_TRUE(plat::GetWindowPlacement(m_frame->GetHwnd(), &placement));
    const plat::Rect& normal = placement.rcNormalPosition;
    // Placing the result once more must not move it, which holds only if it already lies on a
    // screen.
    EXPECT_EQ(PlaceWindowOnMonitor(normal).left, normal.left) << "on a screen now";
    // The stored right edge was -19200, so a larger value shows that the window really moved.
    EXPECT_GT(normal.right, -20000 + 800);
}

// The frame keeps the newest 100 recent file settings of its run, at idle time and at closing.
TEST_F(FrameStoredStateTest, StoringTheFramesStateKeepsTheNewestHundredRecentFiles) {
    Start();
    ::RecentSettings* recent = config::GetAppConfigRoot().getRecentSettings().get();
    ASSERT_NE(recent, nullptr);
    // Starts from an empty list, so that the counts below come from this test's entries alone.
    recent->ClearRecentFileSetting();
    for (int i = 0; i < 130; ++i) {
        CIRecentFileSetting entry(recent->AddNewRecentFileSetting(), false);
        entry.setFilePath(Orvik::fromUtf8("/logs/" + std::to_string(i) + ".log").c_str());
    }
    m_frame->StoreFramePositions();
    // Entries are cut from the end of the list: 0 to 99 stay and 100 to 129 go, which leaves
    // 99.log at the last index.
    ASSERT_EQ(recent->GetRecentFileSettingCount(), 100u);
    const CIRecentFileSetting last(recent->GetRecentFileSettingAt(99), false);
    EXPECT_EQ(std::u16string(last.getFilePath()), u"/logs/99.log");
    // Storing again with exactly 100 entries must drop nothing more.
    m_frame->StoreFramePositions();
    EXPECT_EQ(recent->GetRecentFileSettingCount(), 100u);
}

// The recent folders by key: the one asked for or added goes first, a key is kept once, 50 at most.
TEST_F(FrameStoredStateTest, RecentDirectoriesKeepTheLatestFiftyKeysNewestFirst) {
    Start();
    EXPECT_EQ(m_frame->GetRecentDirectory(u"none"), u"");
    m_frame->AddRecentDirectory(u"a", u"/logs/a");
    m_frame->AddRecentDirectory(u"b", u"/logs/b");
    // Adding a known key replaces its folder and moves it to the front, so the order becomes a, b
    // with no second a.
    m_frame->AddRecentDirectory(u"a", u"/logs/a2");
    // Fetches the list from the frame at each call, so it shows the order after the latest change.
    const auto keys = [&] {
        std::vector<std::u16string> names;
        const CIDirectories list = m_frame->RecentDirectories();
        for (uint64_t i = 0; i < list.get()->GetTaggedDirCount(); ++i)
            names.push_back(CINamedString(list.get()->GetTaggedDirAt(i), false).getName());
        return names;
    };
    EXPECT_EQ(keys(), (std::vector<std::u16string>{u"a", u"b"}));
    EXPECT_EQ(m_frame->GetRecentDirectory(u"A"), u"") << "keys compare exactly";
    // The lookup itself reorders the list, which is why the keys are compared again right after
    // it.
    EXPECT_EQ(m_frame->GetRecentDirectory(u"b"), u"/logs/b");
    EXPECT_EQ(keys(), (std::vector<std::u16string>{u"b", u"a"})) << "asked for, so first";
    EXPECT_EQ(m_frame->GetRecentDirectory(u"a"), u"/logs/a2");
    // With a and b this makes 62 different keys. The 50 kept run from 59 down to 10, so 0 to 9
    // fall off the end together with a and b.
    for (int i = 0; i < 60; ++i) m_frame->AddRecentDirectory(Orvik::fromUtf8(std::to_string(i)), u"/x");
    const std::vector<std::u16string> kept = keys();
    ASSERT_EQ(kept.size(), 50u);
    EXPECT_EQ(kept.front(), u"59");
    EXPECT_EQ(kept.back(), u"10");
}

}  // namespace
}  // namespace vuna::test
