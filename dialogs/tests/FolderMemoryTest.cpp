#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/XMLConfigFactoryImpl.h"
#include "dialogs/FolderMemory.h"
#include "orvik/MountTable.h"
#include "orvik/TextConvert.h"

namespace vuna {
namespace {

constexpr const char* kMounts =
    "21 1 8:2 / / rw - ext4 /dev/sda2 rw\n"
    "40 21 8:17 / /mnt/data rw - ext4 /dev/sdb1 rw\n"
    "60 21 0:50 / /mnt/srv rw - cifs //srv/share rw\n"
    "61 21 0:51 / /mnt/srv2 rw - cifs //srv2/share rw\n";

// The memory over a fixture mount table with the home folder /home/me; starts and ends empty.
class FolderMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Orvik::MountTable::setCurrent(std::make_shared<const Orvik::MountTable>(
            Orvik::MountTable::parse(kMounts, u"/home/me", nullptr)));
        DriveFolderMap().clear();
    }
    void TearDown() override {
        DriveFolderMap().clear();
        Orvik::MountTable::setCurrent(nullptr);
    }
    static std::vector<std::u16string> Stored(const CIRecentSettings& recent) {
        std::vector<std::u16string> out;
        for (uint64_t i = 0; i < recent.getStoredOpenPathCount(); ++i)
            out.push_back(recent.getStoredOpenPathAt(i));
        return out;
    }
    static CIRecentSettings NewRecent() {
        return CIRecentSettings(GetConfigFactory()->CreateConfigObject(RecentSettings::kTypeId), false);
    }
};

// Paths under home, under a mount and under the root land under three keys, the last one of a
// key wins, a path of no source is ignored and a server path counts through its mounted share.
TEST_F(FolderMemoryTest, PathsAreRememberedPerSource) {
    for (const char16_t* path : {u"/home/me/logs/a", u"/var/log", u"/mnt/data/x", u"/home/me/work", u"/etc",
                                 u"relative/x", u"", u"//nowhere/share/x", u"//SRV/Share/deep"})
        RememberDriveFolder(path);
    const std::map<std::u16string, std::u16string> expected = {{u"/", u"/etc"},
                                                               {u"/home/me", u"/home/me/work"},
                                                               {u"/mnt/data", u"/mnt/data/x"},
                                                               {u"/mnt/srv", u"/mnt/srv/deep"}};
    EXPECT_EQ(DriveFolderMap(), expected);

    struct Case {
        std::u16string path;
        std::u16string found;
    };
    const Case cases[] = {
        {u"/home/me/elsewhere/x.log", u"/home/me/work"},
        {u"/home/meta", u"/etc"},        // no element boundary: the root's folder
        {u"/mnt/srv2/x", u"/mnt/srv2"},  // nothing remembered: the source's root
        {u"//srv2/share/x", u"/mnt/srv2"},
        {u"relative", u""},
        {u"//nowhere/x/y", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(FindDriveFolder(c.path), c.found) << Orvik::toUtf8(c.path);
    EXPECT_EQ(FindDriveFolderByIndex(1), u"/home/me/work");
    EXPECT_EQ(FindDriveFolderByIndex(4), u"/mnt/srv2");
    EXPECT_EQ(FindDriveFolderByIndex(5), u"");
    EXPECT_EQ(FindDriveFolderByIndex(-1), u"");
    EXPECT_EQ(GetUncServerName(u"//host/share/x"), u"host");
    EXPECT_EQ(GetUncServerName(u"/host/share"), u"");
}

// Start-up takes the stored list in order (the later path of a source wins) and the save writes
// one path per source in key order; removing a network source's paths keeps those of a sibling
// whose name only begins with it.
TEST_F(FolderMemoryTest, StoredOpenPathsRoundTrip) {
    CIRecentSettings recent = NewRecent();
    for (const char16_t* path : {u"/home/me/a", u"/var/x", u"/home/me/b", u"/mnt/srv/one", u"/mnt/srv2/two"})
        recent.addStoredOpenPath(path, true);
    LoadStoredOpenPaths(recent);
    SaveStoredOpenPaths(recent);
    EXPECT_EQ(Stored(recent),
              (std::vector<std::u16string>{u"/var/x", u"/home/me/b", u"/mnt/srv/one", u"/mnt/srv2/two"}));

    recent.addStoredOpenPath(u"/mnt/srv", true);
    recent.addStoredOpenPath(u"//srv/share/old", true);
    EXPECT_EQ(RemoveStoredOpenPathsBelow(recent, u"/mnt/srv"), 3u);
    EXPECT_EQ(Stored(recent), (std::vector<std::u16string>{u"/var/x", u"/home/me/b", u"/mnt/srv2/two"}));
}

TEST(FolderGeometryTest, SplittersAndBoundingRects) {
    struct Splitters {
        std::vector<int32_t> stored;
        std::vector<int32_t> clamped;
    };
    const Splitters splitters[] = {
        {{400, 150}, {150, 200}}, {{300, 250}, {200, 250}}, {{250, 550}, {250, 550}}, {{50, 900}, {100, 800}},
        {{290, 200}, {150, 200}}, {{120, 120}, {120, 200}}, {{500}, {500}},
    };
    for (const Splitters& c : splitters) {
        std::vector<int32_t> positions = c.stored;
        ClampSplitters(positions);
        EXPECT_EQ(positions, c.clamped) << c.stored[0];
    }

    struct Rects {
        plat::Rect a, b, bounding;
    };
    const Rects rects[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 30}, {0, 0, 20, 30}},
        {{0, 0, 0, 10}, {5, 5, 20, 30}, {5, 5, 20, 30}},
        {{5, 5, 20, 30}, {3, 3, 3, 3}, {5, 5, 20, 30}},
        {{1, 1, 1, 5}, {7, 7, 9, 7}, {7, 7, 9, 7}},
    };
    for (const Rects& c : rects) EXPECT_EQ(BoundingRect(c.a, c.b), c.bounding) << c.a.left;
}

}  // namespace
}  // namespace vuna
