/*
 * Checks that the program's icons can be drawn, either from the Breeze theme or from the layer's
 * own drawings. The theme table is first held against the files of the installed theme, then icons
 * are loaded, put through an image list and drawn on a surface whose pixels are counted. Theme
 * folders and the dark scheme are settings shared by the whole process, so the tests that change
 * them set them back.
 */
#include <gtest/gtest.h>

#include <QIcon>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/core/GdiConstants.h"
#include "platform/core/SysColor.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/Icon.h"
#include "platform/drawing/IconStore.h"
#include "platform/drawing/IconThemeTable.h"
#include "platform/drawing/ImageList.h"
#include "platform/drawing/Surface.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

const fs::path kBreeze = "/usr/share/icons/breeze";

// The folders of an installed theme by the pixel size its index gives them.
std::multimap<int, fs::path> ThemeFoldersBySize(const fs::path& theme) {
    std::ifstream index(theme / "index.theme");
    std::multimap<int, fs::path> folders;
    std::string line, section;
    while (std::getline(index, line)) {
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            // In an index.theme the section names are also folder paths relative to the theme, so
            // a section "actions/22" with the line "Size=22" is stored as 22 and theme/actions/22.
            section = line.substr(1, line.size() - 2);
        } else if (line.rfind("Size=", 0) == 0 && section != "Icon Theme") {
            // The search from position 0 accepts the key only at the start of the line, so
            // "MinSize=" does not count. Many folders share one size, hence the multimap.
            folders.emplace(std::stoi(line.substr(5)), theme / section);
        }
    }
    return folders;
}

// Looks only at folders of exactly this size; scaling from another size is not considered.
bool HasIcon(const std::multimap<int, fs::path>& folders, int size, const std::string& name) {
    const auto [first, last] = folders.equal_range(size);
    for (auto it = first; it != last; ++it) {
        if (fs::exists(it->second / (name + ".svg")) || fs::exists(it->second / (name + ".png"))) return true;
    }
    return false;
}

// How many pixels of the icon differ from the green it is drawn on.
int PaintedPixels(uint32_t id, int32_t size) {
    const HIcon icon = IconStore::Load(id, size);
    // A failed load gives -1, which also fails the callers' minimum and cannot be mistaken for a
    // blank icon.
    if (!icon) return -1;
    // The mask keeps transparent parts of the icon from being painted, so the green shows through
    // there and is not counted.
    const HImageList list = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, 1, 1);
    ImageList_ReplaceIcon(list, -1, icon);
    DestroyIcon(icon);
    Surface surface({size, size}, RGB(0, 200, 0));
    DeviceContext dc(surface);
    ImageList_Draw(list, 0, &dc, 0, 0, ILD_TRANSPARENT);
    ImageList_Destroy(list);
    int painted = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) painted += dc.GetPixel(x, y) != RGB(0, 200, 0);
    }
    return painted;
}

TEST(IconThemeTable, EveryPictureOfTheStoreHasARowAndEveryNameIsInBreeze) {
    for (uint32_t id : IconStore::Ids()) {
        // Rows are looked up by the picture that an id stands for, not by the id itself.
        const IconThemeRow* row = FindIconThemeRow(IconStore::PictureOf(id));
        ASSERT_TRUE(row) << id << " has no row";
        EXPECT_NE(std::u16string_view(row->meaning), u"") << id;
    }
    EXPECT_FALSE(FindIconThemeRow(12345));

    // Without the index no folders would be found and each named row would fail, so the test stops
    // here with the real reason.
    ASSERT_TRUE(fs::exists(kBreeze / "index.theme")) << "breeze-icon-theme is not installed";
    const auto folders = ThemeFoldersBySize(kBreeze);
    for (const IconThemeRow& row : GetIconThemeTable()) {
        if (!row.themeName[0]) continue;  // drawn by the layer
        EXPECT_TRUE(HasIcon(folders, 16, row.themeName)) << row.id << " " << row.themeName << " at 16";
        // Breeze keeps its tool-bar size at 22 pixels, which serves 24.
        EXPECT_TRUE(HasIcon(folders, 24, row.themeName) || HasIcon(folders, 22, row.themeName))
            << row.id << " " << row.themeName << " at 24";
    }
}

TEST(IconThemeTable, WithoutADesktopThemeBreezeDrawsEveryNamedRow) {
    EXPECT_EQ(IconStore::ThemeName(), "breeze");
    for (const IconThemeRow& row : GetIconThemeTable()) {
        for (int32_t size : {16, 24}) {
            // Holds in both directions: a named row must come from the theme, and a row with an
            // empty name must not.
            EXPECT_EQ(IconStore::FromTheme(row.id, size), row.themeName[0] != 0)
                << row.id << " " << row.themeName << " at " << size;
        }
    }
}

// A theme folder that holds nothing: every picture is the layer's own drawing, none blank, and
// a disabled look still differs from its icon.
class NoIconTheme : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be read before SetThemeFolders(), since this is the state that TearDown() puts
        // back.
        m_saved = QIcon::themeSearchPaths();
        // The process id keeps test programs that run at the same time out of each other's folder.
        m_empty = fs::temp_directory_path() / ("vuna-no-icons-" + std::to_string(::getpid()));
        fs::create_directories(m_empty);
        IconStore::SetThemeFolders({m_empty.string()});
    }
    void TearDown() override {
        QIcon::setThemeSearchPaths(m_saved);
        fs::remove_all(m_empty);
    }
    QStringList m_saved;
    fs::path m_empty;
};

TEST_F(NoIconTheme, EveryIconIsTheLayersDrawingAndNoneIsBlank) {
    for (uint32_t id : IconStore::Ids()) {
        for (int32_t size : {16, 24, 48}) {
            EXPECT_FALSE(IconStore::FromTheme(id, size)) << id << " at " << size;
            // The minimum grows with the size: 8 painted pixels at 16, 12 at 24 and 24 at 48.
            EXPECT_GE(PaintedPixels(id, size), size / 2) << id << " at " << size << " is blank";
        }
    }
    EXPECT_TRUE(fs::is_empty(m_empty)) << "the store wrote into the theme folder";
}

TEST(IconStore, DisabledLooksComeFromTheThemeAndTheDrawings) {
    struct Case {
        uint32_t icon;
        uint32_t disabled;
    };
    // A theme icon, a drawn tab dot and a drawn check box with a disabled row of its own.
    const Case cases[] = {{10171, 10172}, {10092, 10093}, {10085, 10085}, {10058, 10059}};
    // The pair 10085 and 10085 names the same icon twice: it is its own disabled look and must
    // match itself exactly.
    for (const Case& c : cases) {
        const HIcon normal = IconStore::Load(c.icon, 16);
        const HIcon grey = IconStore::Load(c.disabled, 16);
        ASSERT_TRUE(normal && grey) << c.icon;
        const HImageList list = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 2);
        ImageList_ReplaceIcon(list, -1, normal);
        ImageList_ReplaceIcon(list, -1, grey);
        DestroyIcon(normal);
        DestroyIcon(grey);
        Surface surface({32, 16}, RGB(255, 255, 255));
        DeviceContext dc(surface);
        ImageList_Draw(list, 0, &dc, 0, 0, ILD_TRANSPARENT);
        // The disabled look goes 16 pixels to the right of the normal one, so pixel x is compared
        // with pixel 16 + x of the same row.
        ImageList_Draw(list, 1, &dc, 16, 0, ILD_TRANSPARENT);
        ImageList_Destroy(list);
        int differ = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) differ += dc.GetPixel(x, y) != dc.GetPixel(16 + x, y);
        }
        if (c.icon == c.disabled) {
            EXPECT_EQ(differ, 0) << c.icon << " is its own disabled look";
        } else {
            // More than 8 of the 256 pixels must differ, so a few stray pixels are not enough.
            EXPECT_GT(differ, 8) << c.icon << ": the disabled look is not the icon itself";
        }
    }
}

TEST(IconStore, TheDarkSchemeAsksTheDarkVariantOfTheProgramsTheme) {
    ASSERT_EQ(IconStore::ThemeName(), "breeze");
    IconStore::SetDarkScheme(true);
    EXPECT_EQ(IconStore::ThemeName(), "breeze-dark");
    EXPECT_TRUE(IconStore::FromTheme(10171, 16));
    // Later tests expect the name "breeze". The checks before this line do not end the test on
    // failure, so the switch back is still reached.
    IconStore::SetDarkScheme(false);
    EXPECT_EQ(IconStore::ThemeName(), "breeze");
}

}  // namespace
}  // namespace plat
