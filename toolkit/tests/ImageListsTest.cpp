#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ToolkitTestSupport.h"
#include "orvik/DebugMessenger.h"
#include "orvik/TextConvert.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/core/GdiConstants.h"
#include "platform/drawing/Icon.h"
#include "platform/drawing/IconStore.h"
#include "platform/drawing/ImageList.h"
#include "platform/drawing/Surface.h"
#include "toolkit/CommandIds.h"
#include "toolkit/IconTable.h"

namespace vuna::test {
namespace {

using plat::HImageList;

TEST_F(AppearanceTest, EveryAllowedSizeHoldsTheWholeTable) {
    for (const int32_t size : {16, 20, 24, 32, 48}) {
        HImageList* normal = Manager().GetImageListForSize(size);
        HImageList* disabled = Manager().GetDisabledImageListForSize(size);
        ASSERT_TRUE(normal && *normal) << size;
        ASSERT_TRUE(disabled && *disabled) << size;
        EXPECT_EQ(plat::ImageList_GetImageCount(*normal), 157) << size;
        EXPECT_EQ(plat::ImageList_GetImageCount(*disabled), 157) << size;
        int32_t cx = 0, cy = 0;
        ASSERT_TRUE(plat::ImageList_GetIconSize(*normal, &cx, &cy));
        EXPECT_EQ(cx, size);
        EXPECT_EQ(cy, size);
        EXPECT_EQ(plat::ImageList_GetBkColor(*normal), 0xC0C0C0u);
        // Built once: the same cell every time.
        EXPECT_EQ(Manager().GetImageListForSize(size), normal);
    }
    EXPECT_EQ(AssertionReporter::Count(), 0u) << "every picture of the table exists";
    // Ids standing twice map to their later image.
    EXPECT_EQ(Manager().GetImageIndex(10306), 112);
    EXPECT_EQ(Manager().GetImageIndex(10140), 0);
    EXPECT_EQ(Manager().GetImageIndex(10385), 156);
    EXPECT_EQ(Manager().GetCommandImageIndex(ID_FILE_SAVE), 5);
    // Two rows carry ID_FILE_SAVE_AS: the later one wins.
    EXPECT_EQ(Manager().GetCommandImageIndex(ID_FILE_SAVE_AS), 50);
    EXPECT_EQ(Manager().GetCommandImageIndex(ID_HELP), -1);
    EXPECT_EQ(AssertionReporter::Count(), 0u);
}

TEST_F(AppearanceTest, TheTableNamesOnlyKnownPictures) {
    const auto table = GetIconTable();
    ASSERT_EQ(table.size(), 157u);
    for (const IconRow& row : table) {
        EXPECT_TRUE(plat::IconStore::Has(row.iconId)) << row.iconId;
        EXPECT_TRUE(plat::IconStore::Has(row.disabledIconId)) << row.disabledIconId;
    }
    EXPECT_EQ(ID_HELP, 57670u);
}

TEST_F(AppearanceTest, SizesOutsideTheFiveBuildNothing) {
    for (const int32_t size : {0, 15, 40, 64}) {
        AssertionReporter::ResetCount();
        EXPECT_EQ(Manager().GetImageListForSize(size), nullptr) << size;
        EXPECT_EQ(AssertionReporter::Count(), 1u) << size;
        EXPECT_EQ(Manager().GetDisabledImageListForSize(size), nullptr) << size;
    }
}

// A report names its source and condition in the debug log, and the caller goes on.
TEST_F(AppearanceTest, ReportsReachTheDebugLog) {
    const std::filesystem::path log = std::filesystem::temp_directory_path() /
                                      ("vuna-toolkit-report-" + std::to_string(::getpid()) + ".log");
    Orvik::DebugMessenger& messenger = Orvik::DebugMessenger::getInstance();
    messenger.openDumpFile(Orvik::fromUtf8(log.string()).c_str(), false);
    EXPECT_EQ(Manager().GetImageListForSize(40), nullptr);
    EXPECT_EQ(Manager().GetImageIndex(4242), -1);
    messenger.closeDumpFile();
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(log);
    EXPECT_NE(text.str().find("Panekit/AppearanceManager"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("false"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("it != m_icondIdToImage.end()"), std::string::npos) << text.str();
    EXPECT_EQ(AssertionReporter::Count(), 2u);
}

TEST_F(AppearanceTest, UnknownIconsReportAndGiveNoImage) {
    EXPECT_EQ(Manager().GetImageIndex(uint32_t(-1)), -1);
    EXPECT_EQ(AssertionReporter::Count(), 0u) << "-1 is no icon and no fault";
    EXPECT_EQ(Manager().GetImageIndex(4242), -1);
    EXPECT_EQ(AssertionReporter::Count(), 1u);
    // Drawing the missing image draws nothing and does not crash.
    plat::Surface surface({20, 20}, plat::RGB(1, 2, 3));
    plat::DeviceContext dc(surface);
    plat::ImageList_Draw(*Manager().GetImageList(), -1, &dc, 0, 0, plat::ILD_NORMAL);
    EXPECT_EQ(surface.GetPixel(8, 8), plat::RGB(1, 2, 3));
}

TEST_F(AppearanceTest, AFilterKeepsOnlyItsIconsAtStableIndices) {
    Manager().SetIconFilter({10214, 10306, 10062});
    HImageList* normal = Manager().GetImageListForSize(16);
    ASSERT_TRUE(normal);
    EXPECT_EQ(plat::ImageList_GetImageCount(*normal), 4) << "10306 stands twice";
    EXPECT_EQ(plat::ImageList_GetImageCount(*Manager().GetDisabledImageListForSize(16)), 4);
    EXPECT_EQ(Manager().GetImageIndex(10214), 0);
    EXPECT_EQ(Manager().GetImageIndex(10062), 1);
    EXPECT_EQ(Manager().GetImageIndex(10306), 3);
    EXPECT_EQ(Manager().GetCommandImageIndex(ID_FILE_SAVE), 0);
    EXPECT_EQ(Manager().GetCommandImageIndex(ID_APP_EXIT), 1);
    EXPECT_EQ(Manager().GetCommandImageIndex(ID_EDIT_COPY), -1) << "its row was filtered out";
    EXPECT_EQ(AssertionReporter::Count(), 0u);
    EXPECT_EQ(Manager().GetImageIndex(10066), -1);
    EXPECT_EQ(AssertionReporter::Count(), 1u);
    // Another size built later holds the same images at the same indices.
    EXPECT_EQ(plat::ImageList_GetImageCount(*Manager().GetImageListForSize(32)), 4);

    // Commands map to icons that have an image; others are left alone.
    Manager().MapCommandToIcon(40001, 10306);
    Manager().MapCommandToIcon(40002, 10066);
    Manager().MapCommandToIcon(ID_FILE_SAVE, 10062);
    EXPECT_EQ(Manager().GetCommandImageIndex(40001), 3);
    EXPECT_EQ(Manager().GetCommandImageIndex(40002), -1);
    EXPECT_EQ(Manager().GetCommandImageIndex(ID_FILE_SAVE), 1);
}

TEST_F(AppearanceTest, MenuTextsFindTheirImageByTheFirstKeyTheyHold) {
    Manager().SetTextImage(u"Fa&vorite files", 7);
    Manager().SetTextImage(u"Favorite s&ets", 9);
    Manager().SetTextImage(u"B", 3);
    EXPECT_EQ(Manager().FindImageForText(u"Favorite s&ets"), 9);
    EXPECT_EQ(Manager().FindImageForText(u"Open Fa&vorite files..."), 7);
    EXPECT_EQ(Manager().FindImageForText(u"Favorite sets"), -1) << "the accelerator is part of the key";
    EXPECT_EQ(Manager().FindImageForText(u"favorite s&ets"), -1) << "keys are case-sensitive";
    // Keys are visited in order: "B" comes before "Fa&vorite files".
    EXPECT_EQ(Manager().FindImageForText(u"Big Fa&vorite files"), 3);
    EXPECT_EQ(Manager().FindImageForText(nullptr), -1);
    EXPECT_EQ(Manager().FindImageForText(u""), -1);
}

// What the list draws at an index is the picture of the icon the index stands for.
TEST_F(AppearanceTest, AnImageDrawsItsIconsPicture) {
    const int32_t index = Manager().GetImageIndex(10306);
    ASSERT_EQ(index, 112);
    const auto draw = [](HImageList list, int32_t i) {
        plat::Surface surface({16, 16}, plat::RGB(255, 0, 255));
        plat::DeviceContext dc(surface);
        plat::ImageList_Draw(list, i, &dc, 0, 0, plat::ILD_TRANSPARENT);
        return surface;
    };
    const plat::Surface fromManager = draw(*Manager().GetImageListForSize(16), index);

    const HImageList reference = plat::ImageList_Create(16, 16, plat::ILC_COLOR24 | plat::ILC_MASK, 1, 1);
    const plat::HIcon icon = plat::IconStore::Load(10306, 16);
    ASSERT_EQ(plat::ImageList_ReplaceIcon(reference, -1, icon), 0);
    plat::DestroyIcon(icon);
    const plat::Surface expected = draw(reference, 0);
    plat::ImageList_Destroy(reference);

    int differing = 0, painted = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            differing += fromManager.GetPixel(x, y) != expected.GetPixel(x, y);
            painted += expected.GetPixel(x, y) != plat::RGB(255, 0, 255);
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(painted, 16) << "a picture, not a few stray pixels";
    // Its neighbour is another picture.
    const plat::Surface neighbour = draw(*Manager().GetImageListForSize(16), index - 1);
    differing = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) differing += neighbour.GetPixel(x, y) != expected.GetPixel(x, y);
    }
    EXPECT_GT(differing, 0);
}

TEST_F(AppearanceTest, ListAccessorsFollowTheMetricsIconSizes) {
    Manager().Initialize(nullptr, 96);
    const int32_t size = Manager().GetIconSizeValue();
    EXPECT_EQ(Manager().GetIconSize(), (plat::Size{size, size}));
    EXPECT_EQ(Manager().GetImageList(), Manager().GetImageListForSize(size));
    EXPECT_EQ(Manager().GetDisabledImageList(), Manager().GetDisabledImageListForSize(size));
    EXPECT_EQ(Manager().GetMenuImageList(),
              Manager().GetImageListForSize(Manager().GetMetrics().menuIconSize));
    EXPECT_EQ(Manager().GetDisabledMenuImageList(),
              Manager().GetDisabledImageListForSize(Manager().GetMetrics().menuIconSize));

    // A larger font chooses a larger size; the lists of the old one stay.
    HImageList* small = Manager().GetImageList();
    Manager().SetFont(u"Segoe UI", 400, 20, false, nullptr);
    EXPECT_GT(Manager().GetIconSizeValue(), size);
    EXPECT_NE(Manager().GetImageList(), small);
    EXPECT_EQ(Manager().GetImageListForSize(size), small);
}

}  // namespace
}  // namespace vuna::test
